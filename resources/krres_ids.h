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
  X(KRRES_S_URL_OPEN_FAILED, 17, "s")      /* page or program not opened */ \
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

/* Online client: transport, login session and downloads. */
#define KRRES_STRINGS_ONLINE(X)                                               \
  X(KRRES_S_REPLY_REFUSED, 21, "")      /* the service refused the request */ \
  X(KRRES_S_REPLY_EMPTY, 22, "")        /* the reply held no data */          \
  X(KRRES_S_REPLY_NO_MEMORY, 23, "")    /* no memory for the reply */         \
  X(KRRES_S_REPLY_NONE, 24, "")         /* no reply from the service */       \
  X(KRRES_S_LOGIN_CAPTION, 25, "")      /* caption of login boxes */          \
  X(KRRES_S_LOGIN_REFUSED, 27, "")      /* login refused */                   \
  X(KRRES_S_LOGIN_LOCKED, 28, "")       /* account locked */                  \
  X(KRRES_S_LOGIN_NO_USER, 29, "")      /* user not registered */             \
  X(KRRES_S_LOGIN_NO_RIGHT, 30, "")     /* no right to use the service */     \
  X(KRRES_S_LOGIN_FAILED, 31, "")       /* user ID or address wrong */        \
  X(KRRES_S_LOGIN_TRIAL, 33, "")        /* login with limited rights */       \
  X(KRRES_S_DL_CONNECTING, 24587, "")   /* download: connecting */            \
  X(KRRES_S_DL_RECEIVING, 24588, "")    /* download: receiving */             \
  X(KRRES_S_DL_CANCELLED, 24589, "")    /* download: cancelled */             \
  X(KRRES_S_DL_DONE, 24590, "")         /* download: finished */              \
  X(KRRES_S_DL_SEND_FAILED, 24591, "")  /* download: request failed */        \
  X(KRRES_S_DL_READ_FAILED, 24593, "")  /* download: reading failed */

#define KRRES_S_REPLY_REFUSED 21
#define KRRES_S_REPLY_EMPTY 22
#define KRRES_S_REPLY_NO_MEMORY 23
#define KRRES_S_REPLY_NONE 24
#define KRRES_S_LOGIN_CAPTION 25
#define KRRES_S_LOGIN_REFUSED 27
#define KRRES_S_LOGIN_LOCKED 28
#define KRRES_S_LOGIN_NO_USER 29
#define KRRES_S_LOGIN_NO_RIGHT 30
#define KRRES_S_LOGIN_FAILED 31
#define KRRES_S_LOGIN_TRIAL 33
#define KRRES_S_DL_CONNECTING 24587
#define KRRES_S_DL_RECEIVING 24588
#define KRRES_S_DL_CANCELLED 24589
#define KRRES_S_DL_DONE 24590
#define KRRES_S_DL_SEND_FAILED 24591
#define KRRES_S_DL_READ_FAILED 24593

/* Online edits: the edit right check and the upload. */
#define KRRES_STRINGS_ONLINE_EDIT(X)                                          \
  X(KRRES_S_EDIT_NO_RIGHT, 243, "")     /* the user has no edit right */      \
  X(KRRES_S_EDIT_NOT_MAKER, 244, "s")   /* no edit right for this maker */    \
  X(KRRES_S_UPLOAD_BAD_NAME, 245, "s")  /* upload name holds a quote or CR/LF */

#define KRRES_S_EDIT_NO_RIGHT 243
#define KRRES_S_EDIT_NOT_MAKER 244
#define KRRES_S_UPLOAD_BAD_NAME 245

/* CAD output dispatch (krcad) and its console helper (krout). Text 214 is
   not a format: the DDE error box puts it before the service and topic
   names. */
#define KRRES_STRINGS_CADOUT(X)                                                  \
  X(KRRES_S_DDE_INIT_FAILED, 213, "")      /* DDE could not be initialised */   \
  X(KRRES_S_DDE_NOT_CONNECTED, 214, "")    /* no DDE conversation with the CAD */ \
  X(KRRES_S_TEMP_DXF_FAILED, 215, "")      /* temporary DXF not written */      \
  X(KRRES_S_DDE_SEND_FAILED, 216, "")      /* insert command not sent */        \
  X(KRRES_S_CAD_OUTPUT_CAPTION, 218, "")   /* caption of the boxes below */     \
  X(KRRES_S_CAD_OUTPUT_MISSING, 219, "")   /* no output for this CAD type */    \
  X(KRRES_S_CAD_SETTING_MISSING, 220, "")  /* no settings for this CAD type */

#define KRRES_S_DDE_INIT_FAILED 213
#define KRRES_S_DDE_NOT_CONNECTED 214
#define KRRES_S_TEMP_DXF_FAILED 215
#define KRRES_S_DDE_SEND_FAILED 216
#define KRRES_S_CAD_OUTPUT_CAPTION 218
#define KRRES_S_CAD_OUTPUT_MISSING 219
#define KRRES_S_CAD_SETTING_MISSING 220

/* The CAD type selection dialog (krcad carries a copy of its own). */
#define KRRES_DIALOGS_CADOUT(X) X(KRRES_D_CAD_TYPE, 185) /* CAD type selection */

#define KRRES_D_CAD_TYPE 185
#define KRRES_C_CAD_TYPE_COMBO 1001

/* The login dialog. */
#define KRRES_D_ONLINE_LOGIN 122
#define KRRES_C_LOGIN_ADDRESS 1075
#define KRRES_C_LOGIN_USERID 1077
#define KRRES_C_LOGIN_USERREG 1124

/* Dialogs: X(name, id) */
#define KRRES_DIALOGS(X)                                     \
  X(KRRES_D_GRID, 106)           /* grid control */         \
  X(KRRES_D_GRID_EDIT_DATA, 107) /* grid cell list editor */ \
  X(KRRES_D_ONLINE_LOGIN, 122)   /* online login */          \
  X(KRRES_D_INPUT_TEXT, 209)     /* one-line input */

#define KRRES_D_INPUT_TEXT 209

/* Grid control (template 106): the window class it names is registered by
   the grid module and gives each grid its own device context. */
#define KRRES_D_GRID 106
#define KRRES_GRID_CLASS "KrGridWindow"
#define KRRES_C_GRID_EDIT 1001     /* edit box over a cell */
#define KRRES_C_GRID_DROPLIST 1002 /* drop-down list over a cell */
#define KRRES_C_GRID_COMBO 1003    /* editable combo over a cell */
#define KRRES_C_GRID_FOCUS 1004    /* focus holder, 1 x 1 pixel */

/* Grid cell list editor (template 107). */
#define KRRES_D_GRID_EDIT_DATA 107
#define KRRES_C_GRIDED_EDIT 16385
#define KRRES_C_GRIDED_ADD 16388
#define KRRES_C_GRIDED_DELETE 16389
#define KRRES_C_GRIDED_UP 16390
#define KRRES_C_GRIDED_DOWN 16391
#define KRRES_C_GRIDED_OK 16392
#define KRRES_C_GRIDED_CANCEL 16393
#define KRRES_C_GRIDED_TYPABLE 16394
#define KRRES_C_GRIDED_REMOVE_ALL 16395
#define KRRES_C_GRIDED_SORT 16396
#define KRRES_C_GRIDED_REPLACE 16397
#define KRRES_C_GRIDED_LIST 16398
#define KRRES_C_GRIDED_SORTER 16399
#define KRRES_C_INPUT_EDIT 1257
#define KRRES_C_INPUT_PROMPT 1258

/* Dialogs of the browser's busy popup and download progress, used by the
   window utilities and the online client: X(name, id) */
#define KRRES_DIALOGS_WINDOW_UTILS(X)                  \
  X(KRRES_D_BUSY_POPUP, 124) /* online request busy */ \
  X(KRRES_D_DOWNLOAD_PROGRESS, 200) /* parts data download */

#define KRRES_D_BUSY_POPUP 124
#define KRRES_C_BUSY_TEXT 1211
#define KRRES_D_DOWNLOAD_PROGRESS 200
#define KRRES_C_PROGRESS_BAR 1209
#define KRRES_C_PROGRESS_STATUS 1212

/* Draw views: the view dialog with its canvas and message line, and the
   formats of the measured distance, one double each. */
#define KRRES_STRINGS_DRAWVIEW(X)                                  \
  X(KRRES_S_DIST_DX, 1, "f")       /* x component */              \
  X(KRRES_S_DIST_DY, 2, "f")       /* y component */              \
  X(KRRES_S_DIST_LENGTH, 3, "f")   /* distance */                 \
  X(KRRES_S_DIST_ANGLE, 4, "f")    /* direction in degrees */

#define KRRES_S_DIST_DX 1
#define KRRES_S_DIST_DY 2
#define KRRES_S_DIST_LENGTH 3
#define KRRES_S_DIST_ANGLE 4

#define KRRES_DIALOGS_DRAWVIEW(X) X(KRRES_D_DRAWVIEW, 109) /* draw view */

#define KRRES_D_DRAWVIEW 109
#define KRRES_C_DRAWVIEW_MESSAGE 1012 /* message line */
#define KRRES_C_DRAWVIEW_CANVAS 1034  /* canvas */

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
    KRRES_STRINGS_ONLINE(KRRES_KIND_CASE)
    KRRES_STRINGS_ONLINE_EDIT(KRRES_KIND_CASE)
    KRRES_STRINGS_CADOUT(KRRES_KIND_CASE)
    KRRES_STRINGS_DRAWVIEW(KRRES_KIND_CASE)
#undef KRRES_KIND_CASE
    default:
      return nullptr;
  }
}
#endif
#endif

#endif
