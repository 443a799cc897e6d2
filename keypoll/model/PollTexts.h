/* Ids and names of the key poller's string table: the sections and keys of
   its INI file and the sizing texts of the debug window's status-bar panes.
   Shared by the resource script and the code, so both name the same text. */
#ifndef ZQPOLL_POLLTEXTS_H
#define ZQPOLL_POLLTEXTS_H

#define IDS_POLLING 1
#define IDS_INTERVAL 2
#define IDS_KEYPROP 3
#define IDS_KEYTYPE 4
#define IDS_POLLDPI 5
#define IDS_KEYWIDTH 6
#define IDS_SENSITIVITY 7
#define IDS_PIXELGAP 8
#define IDS_POLLSCANMODE 9
#define IDS_NUMOFKEY 10
#define IDS_WARMUPTIME 11
#define IDS_KEYSIZE 12
#define IDS_KEY 13
#define IDS_OFFSET 14
#define IDS_ALG 15
#define IDS_LPTPOLLFIRST 16
#define IDS_KEYPOSINUSE 17
#define IDS_DEFKEYPOS 18
#define IDS_DEFAULT 19
#define IDS_MODELKEYPOS 20
#define IDS_OPTIMIZEKEYPOS 21
#define IDS_MODELWARMUPSEC 23
#define IDS_DEBUG 24
#define IDS_PANE1_SIZE 25
#define IDS_PANE2_SIZE 26
#define IDS_PANE3_SIZE 27

#define TXT_POLLING "Polling"
#define TXT_INTERVAL "Interval"
#define TXT_KEYPROP "KeyProp"
#define TXT_KEYTYPE "KeyType"
#define TXT_POLLDPI "PollDPI"
#define TXT_KEYWIDTH "KeyWidth"
#define TXT_SENSITIVITY "Sensitivity"
#define TXT_PIXELGAP "PixelGap"
#define TXT_POLLSCANMODE "PollScanMode"
#define TXT_NUMOFKEY "NumOfKey"
#define TXT_WARMUPTIME "WarmUpTime"
#define TXT_KEYSIZE "KeySize"
#define TXT_KEY "Key"
#define TXT_OFFSET "Offset"
#define TXT_ALG "Alg"
#define TXT_LPTPOLLFIRST "LPTPollFirst"
#define TXT_KEYPOSINUSE "KeyPosInUse"
#define TXT_DEFKEYPOS "DefKeyPos"
#define TXT_DEFAULT "Default"
#define TXT_MODELKEYPOS "ModelKeyPos"
#define TXT_OPTIMIZEKEYPOS "OptimizeKeyPos"
#define TXT_MODELWARMUPSEC "ModelWarmUpSec"
#define TXT_DEBUG "Debug"
#define TXT_PANE1_SIZE "**********"
#define TXT_PANE2_SIZE "******"
#define TXT_PANE3_SIZE "******"

#if defined(__cplusplus) && !defined(RC_INVOKED)
/* The text of an id as the string table holds it; "" for other ids. */
const char* PollTextName(int id);
#endif

#endif
