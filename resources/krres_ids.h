/* Identifiers of the language resource libraries krresjp.dll and krrescn.dll,
   shared by the code that loads them and by their resource scripts.

   Every string that code loads is listed in KRRES_STRINGS with the printf
   argument kinds its callers pass (see port/kr_safe_format.h: 'd' int,
   's' text, 'f' double, empty for a plain text). The formatter expands only
   those, and a test checks both libraries against this table. */
#ifndef KRRES_IDS_H
#define KRRES_IDS_H

/* Strings: X(name, id, kinds) */
#define KRRES_STRINGS(X)                                                    \
  X(KRRES_S_APP_ERROR_CAPTION, 10, "")     /* caption of error boxes */     \
  X(KRRES_S_URL_OPEN_FAILED, 17, "s")      /* page could not be opened */   \
  X(KRRES_S_URL_BLANK, 18, "")             /* no page address */            \
  X(KRRES_S_RUN_FAILED_CODE, 51, "d")      /* program start failed, code */ \
  X(KRRES_S_USER_MENU_CAPTION, 53, "")     /* caption of user menu boxes */ \
  X(KRRES_S_FOLDER_NOT_FOUND, 55, "s")     /* folder of a command missing */\
  X(KRRES_S_DBFOLDER_TITLE, 62, "")        /* database folder dialog */     \
  X(KRRES_S_LINETYPE_0, 63, "")            /* line type names */            \
  X(KRRES_S_LINETYPE_1, 64, "")                                             \
  X(KRRES_S_LINETYPE_2, 65, "")                                             \
  X(KRRES_S_LINETYPE_3, 66, "")                                             \
  X(KRRES_S_LINETYPE_4, 67, "")                                             \
  X(KRRES_S_LINETYPE_5, 68, "")                                             \
  X(KRRES_S_LINK_URL_FAILED, 182, "")      /* link address not made */      \
  X(KRRES_S_LINK_URL_CAPTION, 183, "")                                      \
  X(KRRES_S_SEARCHING, 200, "")            /* parts-code search running */  \
  X(KRRES_S_SEARCH_EMPTY, 201, "")         /* parts-code search empty */    \
  X(KRRES_S_LINETYPE_NONE, 233, "")        /* line type -1 */               \
  X(KRRES_S_MAKER_TITLE, 242, "s")         /* window title with a maker */

#define KRRES_S_APP_ERROR_CAPTION 10
#define KRRES_S_URL_OPEN_FAILED 17
#define KRRES_S_URL_BLANK 18
#define KRRES_S_RUN_FAILED_CODE 51
#define KRRES_S_USER_MENU_CAPTION 53
#define KRRES_S_FOLDER_NOT_FOUND 55
#define KRRES_S_DBFOLDER_TITLE 62
#define KRRES_S_LINETYPE_0 63
#define KRRES_S_LINETYPE_1 64
#define KRRES_S_LINETYPE_2 65
#define KRRES_S_LINETYPE_3 66
#define KRRES_S_LINETYPE_4 67
#define KRRES_S_LINETYPE_5 68
#define KRRES_S_LINK_URL_FAILED 182
#define KRRES_S_LINK_URL_CAPTION 183
#define KRRES_S_SEARCHING 200
#define KRRES_S_SEARCH_EMPTY 201
#define KRRES_S_LINETYPE_NONE 233
#define KRRES_S_MAKER_TITLE 242

/* Dialogs: X(name, id) */
#define KRRES_DIALOGS(X) \
  X(KRRES_D_INPUT_TEXT, 209) /* one-line input */

#define KRRES_D_INPUT_TEXT 209
#define KRRES_C_INPUT_EDIT 1257
#define KRRES_C_INPUT_PROMPT 1258

#ifndef RC_INVOKED
#ifdef __cplusplus
/* The argument kinds callers pass with a string; null for an identifier that
   is not in the table (its conversions are then never expanded). */
inline const char* krres_string_kinds(int id) {
  switch (id) {
#define KRRES_KIND_CASE(name, num, kinds) \
  case num:                               \
    return kinds;
    KRRES_STRINGS(KRRES_KIND_CASE)
#undef KRRES_KIND_CASE
    default:
      return nullptr;
  }
}
#endif
#endif

#endif
