/* Context ids of the control center's help topics, shared by the help
   project's map and the program. */
#ifndef ZQCENTER_HELPTOPICS_H
#define ZQCENTER_HELPTOPICS_H

#define IDH_SETTINGS 108
#define IDH_CONTROL_CENTER 109

#endif
