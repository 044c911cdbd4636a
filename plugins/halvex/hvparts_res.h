// Identifiers of the parts command's own resources, shared by its code and
// its resource script.
#pragma once

#define IDD_HV_AGREEMENT 116
#define IDD_HV_SETTINGS 112
#define IDD_HV_TEXT 115
#define IDD_HV_LAYER 104
#define IDD_HV_BASELINE 106
#define IDR_HV_WELCOME 122

#define IDC_HV_AGREE_TEXT 1243
#define IDC_HV_AGREE_CHECK 1244
#define IDC_HV_DEFAULTS 1186
#define IDC_HV_TEXT_SETTINGS 1094
#define IDC_HV_SHOW_AGREEMENT 1231
#define IDC_HV_ORIG_DOT 1095
#define IDC_HV_REFER_EDIT 1096
#define IDC_HV_CHECK_STARTUP 1097
#define IDC_HV_LAYER_CURRENT 1020
#define IDC_HV_LAYER_SPECIFIED 1021
#define IDC_HV_LAYER_BLOCK 1009
#define IDC_HV_LAYER_LIST 1010
#define IDC_HV_BASE_NORMAL 1013
#define IDC_HV_BASE_ROTATE 1014
