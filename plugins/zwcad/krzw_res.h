// Identifiers of the plug-in's own resources, shared by its code and its
// resource script.
#pragma once

#define IDD_ACAD_SETTINGS 10504
#define IDD_ACAD_COLOR 10500
#define IDD_ACAD_LINETYPE 10501
#define IDD_ACAD_LINEWIDTH 10502
#define IDD_ACAD_LAYER 10503

#define IDC_ACAD_TAB 1085
#define IDC_ACAD_DEFAULTS 1058

#define IDD_PLACE_OPTIONS 102
#define IDD_PARTS_LIST 112
