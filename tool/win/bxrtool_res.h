// Resource and control numbers of the maintenance tool's own dialogs.
#pragma once

// Dialog template numbers. Reg3DDialog passes 116 to its base dialog.
#define IDD_BXRXLS 102
#define IDD_KR3DREG 116

// Parts-list output dialog 102.
#define IDC_XLS_RUN 1000
#define IDC_XLS_CLOSE 1001
#define IDC_XLS_ERRLIST 1002
#define IDC_XLS_CANCEL 1003
#define IDC_XLS_ALL 1004
#define IDC_XLS_SELECTED 1005
#define IDC_XLS_INCLUDE 1006
#define IDC_XLS_ACCESS 1010
#define IDC_XLS_MODE_SQL 1011
#define IDC_XLS_MODE_CHECK 1012
#define IDC_XLS_CUSTOM 1013
#define IDC_XLS_MODE_INDEX 1014
#define IDC_XLS_GARBAGE 1015
#define IDC_XLS_MODE_SHEET 1016
#define IDC_XLS_MODE_COPY 1017
#define IDC_XLS_MODE_MEDIA 1018
#define IDC_XLS_MODE_MAKERS 1019
#define IDC_XLS_UNIT 1033
#define IDC_XLS_MATCHING 1034
#define IDC_XLS_MSIINIT 1048
#define IDC_XLS_PARTITION 1054
#define IDC_XLS_ROOT 1055
#define IDC_XLS_PARTITIONID 1056
#define IDC_XLS_STATUS 1058

// Raw 3D data registration dialog 116.
#define IDC_REG_MAKER 1065
// Reg3DDialog fills 1065, 1066 and 1069 with the maker, the parts and the model name when the
// dialog starts.
#define IDC_REG_PARTS 1066
#define IDC_REG_FILE 1067
#define IDC_REG_BROWSE 1068
#define IDC_REG_MODEL 1069
