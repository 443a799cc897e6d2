// Resource ids of the data source: the progress window of a scan without the
// scan dialog.
#pragma once

#define IDD_PROGRESS 133
#define IDC_PROGRESS_BAR 1014
#define IDC_PROGRESS_TEXT 1015
