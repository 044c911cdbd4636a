/* Resource identifiers of the placement program sheetfill.exe, shared by its
   code and its resource script. */
#ifndef SHEETFILL_IDS_H
#define SHEETFILL_IDS_H

#define SF_S_TITLE 1        /* the dialog's title, also its single-instance key */
#define SF_D_PLACEMENT 101  /* the placement dialog */
#define SF_C_HINNMEI 1245   /* column of the item name */
#define SF_C_MODEL 1246     /* column of the model */
#define SF_C_MAKER 1247     /* column of the maker name */
#define SF_C_COUNT 1248     /* column of the count */
#define SF_C_BIKOU 1230     /* column of the remarks */
#define SF_C_LIST 1214      /* the collected parts */
#define SF_C_STATUS 1259    /* status line */
#define SF_C_PLACE 1002     /* place button */

#endif
