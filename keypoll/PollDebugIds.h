/* The polling debug window's dialog template and its controls. Shared by the
   resource script and the window classes. */
#ifndef ZQPOLL_POLLDEBUGIDS_H
#define ZQPOLL_POLLDEBUGIDS_H

#define IDD_POLL_DEBUG 131
#define IDC_WAVE_PLACE 1001
#define IDC_REF_AVG 1002
#define IDC_SCAN_AVG 1003
#define IDC_REF_MAX 1004
#define IDC_REF_MIN 1005
#define IDC_SCAN_MAX 1006
#define IDC_SCAN_MIN 1007
#define IDC_KEYS_GOT 1008
#define IDC_KEY_POSTED 1009
#define IDC_WAVE 1500

#endif
