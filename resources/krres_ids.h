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
  X(KRRES_S_LINK_URL_FAILED, 182, "")      /* link or name not copied */    \
  X(KRRES_S_LINK_URL_CAPTION, 183, "")     /* caption: copy */              \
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

/* Parts data editor: the data edit window, its helpers and its saves. */
#define KRRES_STRINGS_EDITOR(X)                                                \
  X(KRRES_S_ED_DATA_TITLE, 75, "")       /* data edit window title */         \
  X(KRRES_S_ED_FILL_ASK, 76, "ds")       /* fill value: column, text */       \
  X(KRRES_S_ED_QUESTION, 77, "")         /* caption of questions */           \
  X(KRRES_S_ED_TEMPLATE_LABEL, 78, "")   /* label of the model name cell */   \
  X(KRRES_S_ED_TIP_ROWS, 80, "")         /* tool tip prefix: parts rows */    \
  X(KRRES_S_ED_TIP_VARS, 81, "")         /* tool tip prefix: variables */     \
  X(KRRES_S_ED_NOT_FOUND, 82, "")        /* find: no more hits */             \
  X(KRRES_S_ED_FIND_CAPTION, 83, "")     /* caption of find messages */       \
  X(KRRES_S_ED_PRG_SAVE_ASK, 84, "ss")   /* save the program? row, view */   \
  X(KRRES_S_ED_PRG_RETRY, 85, "ss")      /* program not saved: retry? */      \
  X(KRRES_S_ED_DATA_SAVE_ASK, 86, "s")   /* save the parts data? title */     \
  X(KRRES_S_ED_DATA_RETRY, 87, "s")      /* parts data not saved: retry? */   \
  X(KRRES_S_ED_TEMP_FAILED, 246, "s")    /* temporary file not made: path */  \
  X(KRRES_S_ED_VAR_UNSAVABLE, 248, "s")  /* variable text not savable */      \
  X(KRRES_S_ED_ROW_UNSAVABLE, 249, "s")  /* parts row text not savable */     \
  X(KRRES_S_ED_TEMPLATE_UNSAVABLE, 250, "") /* model name not savable */      \
  X(KRRES_S_ED_VIEW_0, 24577, "")        /* view titles 0 to 7 */             \
  X(KRRES_S_ED_VIEW_1, 24578, "")                                              \
  X(KRRES_S_ED_VIEW_2, 24579, "")                                              \
  X(KRRES_S_ED_VIEW_3, 24580, "")                                              \
  X(KRRES_S_ED_VIEW_4, 24581, "")                                              \
  X(KRRES_S_ED_VIEW_5, 24582, "")                                              \
  X(KRRES_S_ED_VIEW_6, 24583, "")                                              \
  X(KRRES_S_ED_VIEW_7, 24584, "")

#define KRRES_S_ED_DATA_TITLE 75
#define KRRES_S_ED_FILL_ASK 76
#define KRRES_S_ED_QUESTION 77
#define KRRES_S_ED_TEMPLATE_LABEL 78
#define KRRES_S_ED_TIP_ROWS 80
#define KRRES_S_ED_TIP_VARS 81
#define KRRES_S_ED_NOT_FOUND 82
#define KRRES_S_ED_FIND_CAPTION 83
#define KRRES_S_ED_PRG_SAVE_ASK 84
#define KRRES_S_ED_PRG_RETRY 85
#define KRRES_S_ED_DATA_SAVE_ASK 86
#define KRRES_S_ED_DATA_RETRY 87
#define KRRES_S_ED_TEMP_FAILED 246
#define KRRES_S_ED_VAR_UNSAVABLE 248
#define KRRES_S_ED_ROW_UNSAVABLE 249
#define KRRES_S_ED_TEMPLATE_UNSAVABLE 250
#define KRRES_S_ED_VIEW_0 24577
#define KRRES_S_ED_VIEW_1 24578
#define KRRES_S_ED_VIEW_2 24579
#define KRRES_S_ED_VIEW_3 24580
#define KRRES_S_ED_VIEW_4 24581
#define KRRES_S_ED_VIEW_5 24582
#define KRRES_S_ED_VIEW_6 24583
#define KRRES_S_ED_VIEW_7 24584

/* The data edit window's menu (its second submenu is the popup menu), its
   accelerators, its toolbar images (20 of 16 x 16) and its commands. */
#define KRRES_M_DATA_EDIT 117
#define KRRES_A_DATA_EDIT 103
#define KRRES_B_EDITOR_TOOLBAR 105
#define KRRES_C_ED_TOOLBAR 16401
#define KRRES_CMD_ED_CLOSE 40001
#define KRRES_CMD_ED_SAVE 40002
#define KRRES_CMD_ED_COPY 40003
#define KRRES_CMD_ED_CUT 40004
#define KRRES_CMD_ED_PASTE 40005
#define KRRES_CMD_ED_DELETE 40006
#define KRRES_CMD_ED_INSERT_AFTER 40007
#define KRRES_CMD_ED_EDIT 40008
#define KRRES_CMD_ED_INSERT_BEFORE 40009
#define KRRES_CMD_ED_INSERT_PASTE 40010
#define KRRES_CMD_ED_FILL 40011
#define KRRES_CMD_ED_FIND 40012
#define KRRES_CMD_ED_FIND_NEXT 40013
#define KRRES_CMD_ED_COPY_TABLE 40014
#define KRRES_CMD_ED_VIEW_0 24577 /* views 0 to 7: 24577 to 24584 */
/* Drawing program editor: the edit window, its program grid's titles,
   command names and options. */
#define KRRES_STRINGS_PRGEDIT(X) \
  X(KRRES_S_PE_TITLE, 74, "") /* drawing program edit window title */ \
  X(KRRES_S_PE_TITLE_LINE, 89, "") /* numbering cell of the title line */ \
  X(KRRES_S_PE_VALUE_LINE, 90, "") /* numbering cell of the value line */ \
  X(KRRES_S_PE_T_TYPE, 91, "") /* titles: command type */ \
  X(KRRES_S_PE_T_LINETYPE, 92, "") /* line type */ \
  X(KRRES_S_PE_T_COLOUR, 93, "") /* colour */ \
  X(KRRES_S_PE_T_BLANK, 94, "") /* a cell without meaning */ \
  X(KRRES_S_PE_T_GOTO, 95, "") /* goto line */ \
  X(KRRES_S_PE_T_VAR_1, 96, "") /* variable settings 1 to 5 */ \
  X(KRRES_S_PE_T_VAR_2, 97, "") \
  X(KRRES_S_PE_T_VAR_3, 98, "") \
  X(KRRES_S_PE_T_VAR_4, 99, "") \
  X(KRRES_S_PE_T_VAR_5, 100, "") \
  X(KRRES_S_PE_T_LINE_X1, 101, "") /* line: start and end */ \
  X(KRRES_S_PE_T_LINE_Y1, 102, "") \
  X(KRRES_S_PE_T_LINE_X2, 103, "") \
  X(KRRES_S_PE_T_LINE_Y2, 104, "") \
  X(KRRES_S_PE_T_POINT_X, 105, "") /* point */ \
  X(KRRES_S_PE_T_POINT_Y, 106, "") \
  X(KRRES_S_PE_T_CENTRE_X, 107, "") /* circles and arcs */ \
  X(KRRES_S_PE_T_CENTRE_Y, 108, "") \
  X(KRRES_S_PE_T_RADIUS, 109, "") \
  X(KRRES_S_PE_T_START, 110, "") /* start angle */ \
  X(KRRES_S_PE_T_END, 111, "") /* end angle */ \
  X(KRRES_S_PE_T_TEXT_X, 112, "") /* text command */ \
  X(KRRES_S_PE_T_TEXT_Y, 113, "") \
  X(KRRES_S_PE_T_TEXT_A, 114, "") \
  X(KRRES_S_PE_T_TEXT_B, 115, "") \
  X(KRRES_S_PE_T_TEXT_D, 116, "") \
  X(KRRES_S_PE_T_TEXT_C, 117, "") \
  X(KRRES_S_PE_T_TEXT, 118, "") \
  X(KRRES_S_PE_T_RECT_X1, 119, "") /* rectangles */ \
  X(KRRES_S_PE_T_RECT_Y1, 120, "") \
  X(KRRES_S_PE_T_RECT_X2, 121, "") \
  X(KRRES_S_PE_T_RECT_Y2, 122, "") \
  X(KRRES_S_PE_T_CORNER, 123, "") /* corner style */ \
  X(KRRES_S_PE_T_CHAMFER, 124, "") /* chamfer size */ \
  X(KRRES_S_PE_T_ROUND, 125, "") /* corner radius */ \
  X(KRRES_S_PE_T_MIRROR, 126, "") /* copies and loops */ \
  X(KRRES_S_PE_T_COUNT, 127, "") \
  X(KRRES_S_PE_T_DX, 128, "") \
  X(KRRES_S_PE_T_DY, 129, "") \
  X(KRRES_S_PE_T_ANGLE, 130, "") \
  X(KRRES_S_PE_T_FIRST, 131, "") \
  X(KRRES_S_PE_T_LAST, 132, "") \
  X(KRRES_S_PE_T_THEN, 133, "") /* conditions */ \
  X(KRRES_S_PE_T_ELSE, 134, "") \
  X(KRRES_S_PE_T_CONDITION, 135, "") \
  X(KRRES_S_PE_T_THEN_1, 136, "") \
  X(KRRES_S_PE_T_THEN_2, 137, "") \
  X(KRRES_S_PE_T_ELSE_1, 138, "") \
  X(KRRES_S_PE_T_ELSE_2, 139, "") \
  X(KRRES_S_PE_T_ROTATION, 140, "") /* ellipses */ \
  X(KRRES_S_PE_T_RADIUS_X, 141, "") \
  X(KRRES_S_PE_T_RADIUS_Y, 142, "") \
  X(KRRES_S_PE_T_BEEP, 143, "") /* messages */ \
  X(KRRES_S_PE_T_MESSAGE, 144, "") \
  X(KRRES_S_PE_T_MSG_VAR_1, 145, "") \
  X(KRRES_S_PE_T_MSG_VAR_2, 146, "") \
  X(KRRES_S_PE_T_MSG_VAR_3, 147, "") \
  X(KRRES_S_PE_T_MSG_VAR_4, 148, "") \
  X(KRRES_S_PE_T_SHOW_1, 149, "") /* shown variables */ \
  X(KRRES_S_PE_T_SHOW_2, 150, "") \
  X(KRRES_S_PE_T_SHOW_3, 151, "") \
  X(KRRES_S_PE_T_SHOW_4, 152, "") \
  X(KRRES_S_PE_T_SHOW_5, 153, "") \
  X(KRRES_S_PE_CMD_0, 154, "") /* command names, types 0 to 15 */ \
  X(KRRES_S_PE_CMD_1, 155, "") \
  X(KRRES_S_PE_CMD_2, 156, "") \
  X(KRRES_S_PE_CMD_3, 157, "") \
  X(KRRES_S_PE_CMD_4, 158, "") \
  X(KRRES_S_PE_CMD_5, 159, "") \
  X(KRRES_S_PE_CMD_6, 160, "") \
  X(KRRES_S_PE_CMD_7, 161, "") \
  X(KRRES_S_PE_CMD_8, 162, "") \
  X(KRRES_S_PE_CMD_9, 163, "") \
  X(KRRES_S_PE_CMD_10, 164, "") \
  X(KRRES_S_PE_CMD_11, 165, "") \
  X(KRRES_S_PE_CMD_12, 166, "") \
  X(KRRES_S_PE_CMD_13, 167, "") \
  X(KRRES_S_PE_CMD_14, 168, "") \
  X(KRRES_S_PE_CMD_15, 169, "") \
  X(KRRES_S_PE_OPT_0, 170, "") /* options 0 to 3 */ \
  X(KRRES_S_PE_OPT_1, 171, "") \
  X(KRRES_S_PE_OPT_2, 172, "") \
  X(KRRES_S_PE_OPT_3, 173, "") \
  X(KRRES_S_PE_T_REFER, 227, "") /* set command: reference variable */ \
  X(KRRES_S_PE_T_LAYER, 228, "") /* set command: view */ \
  X(KRRES_S_PE_T_SET_X, 229, "") /* set command: place */ \
  X(KRRES_S_PE_T_SET_Y, 230, "") \
  X(KRRES_S_PE_T_SET_ANGLE, 231, "") \
  X(KRRES_S_PE_COLOUR_NONE, 232, "") /* colour -1 */ \
  X(KRRES_S_PE_T_SET_MIRROR, 234, "") /* set command: mirror */ \
  X(KRRES_S_PE_T_COMMENT, 247, "") /* comment */

#define KRRES_S_PE_TITLE 74
#define KRRES_S_PE_TITLE_LINE 89
#define KRRES_S_PE_VALUE_LINE 90
#define KRRES_S_PE_T_TYPE 91
#define KRRES_S_PE_T_LINETYPE 92
#define KRRES_S_PE_T_COLOUR 93
#define KRRES_S_PE_T_BLANK 94
#define KRRES_S_PE_T_GOTO 95
#define KRRES_S_PE_T_VAR_1 96
#define KRRES_S_PE_T_VAR_2 97
#define KRRES_S_PE_T_VAR_3 98
#define KRRES_S_PE_T_VAR_4 99
#define KRRES_S_PE_T_VAR_5 100
#define KRRES_S_PE_T_LINE_X1 101
#define KRRES_S_PE_T_LINE_Y1 102
#define KRRES_S_PE_T_LINE_X2 103
#define KRRES_S_PE_T_LINE_Y2 104
#define KRRES_S_PE_T_POINT_X 105
#define KRRES_S_PE_T_POINT_Y 106
#define KRRES_S_PE_T_CENTRE_X 107
#define KRRES_S_PE_T_CENTRE_Y 108
#define KRRES_S_PE_T_RADIUS 109
#define KRRES_S_PE_T_START 110
#define KRRES_S_PE_T_END 111
#define KRRES_S_PE_T_TEXT_X 112
#define KRRES_S_PE_T_TEXT_Y 113
#define KRRES_S_PE_T_TEXT_A 114
#define KRRES_S_PE_T_TEXT_B 115
#define KRRES_S_PE_T_TEXT_D 116
#define KRRES_S_PE_T_TEXT_C 117
#define KRRES_S_PE_T_TEXT 118
#define KRRES_S_PE_T_RECT_X1 119
#define KRRES_S_PE_T_RECT_Y1 120
#define KRRES_S_PE_T_RECT_X2 121
#define KRRES_S_PE_T_RECT_Y2 122
#define KRRES_S_PE_T_CORNER 123
#define KRRES_S_PE_T_CHAMFER 124
#define KRRES_S_PE_T_ROUND 125
#define KRRES_S_PE_T_MIRROR 126
#define KRRES_S_PE_T_COUNT 127
#define KRRES_S_PE_T_DX 128
#define KRRES_S_PE_T_DY 129
#define KRRES_S_PE_T_ANGLE 130
#define KRRES_S_PE_T_FIRST 131
#define KRRES_S_PE_T_LAST 132
#define KRRES_S_PE_T_THEN 133
#define KRRES_S_PE_T_ELSE 134
#define KRRES_S_PE_T_CONDITION 135
#define KRRES_S_PE_T_THEN_1 136
#define KRRES_S_PE_T_THEN_2 137
#define KRRES_S_PE_T_ELSE_1 138
#define KRRES_S_PE_T_ELSE_2 139
#define KRRES_S_PE_T_ROTATION 140
#define KRRES_S_PE_T_RADIUS_X 141
#define KRRES_S_PE_T_RADIUS_Y 142
#define KRRES_S_PE_T_BEEP 143
#define KRRES_S_PE_T_MESSAGE 144
#define KRRES_S_PE_T_MSG_VAR_1 145
#define KRRES_S_PE_T_MSG_VAR_2 146
#define KRRES_S_PE_T_MSG_VAR_3 147
#define KRRES_S_PE_T_MSG_VAR_4 148
#define KRRES_S_PE_T_SHOW_1 149
#define KRRES_S_PE_T_SHOW_2 150
#define KRRES_S_PE_T_SHOW_3 151
#define KRRES_S_PE_T_SHOW_4 152
#define KRRES_S_PE_T_SHOW_5 153
#define KRRES_S_PE_CMD_0 154
#define KRRES_S_PE_CMD_1 155
#define KRRES_S_PE_CMD_2 156
#define KRRES_S_PE_CMD_3 157
#define KRRES_S_PE_CMD_4 158
#define KRRES_S_PE_CMD_5 159
#define KRRES_S_PE_CMD_6 160
#define KRRES_S_PE_CMD_7 161
#define KRRES_S_PE_CMD_8 162
#define KRRES_S_PE_CMD_9 163
#define KRRES_S_PE_CMD_10 164
#define KRRES_S_PE_CMD_11 165
#define KRRES_S_PE_CMD_12 166
#define KRRES_S_PE_CMD_13 167
#define KRRES_S_PE_CMD_14 168
#define KRRES_S_PE_CMD_15 169
#define KRRES_S_PE_OPT_0 170
#define KRRES_S_PE_OPT_1 171
#define KRRES_S_PE_OPT_2 172
#define KRRES_S_PE_OPT_3 173
#define KRRES_S_PE_T_REFER 227
#define KRRES_S_PE_T_LAYER 228
#define KRRES_S_PE_T_SET_X 229
#define KRRES_S_PE_T_SET_Y 230
#define KRRES_S_PE_T_SET_ANGLE 231
#define KRRES_S_PE_COLOUR_NONE 232
#define KRRES_S_PE_T_SET_MIRROR 234
#define KRRES_S_PE_T_COMMENT 247

/* The drawing program edit window's menu (its second submenu is the popup
   menu; accelerators and toolbar images are the data edit window's), the
   variable list and the run and step commands. */
#define KRRES_M_PRG_EDIT 104
#define KRRES_C_PE_VARLIST 16400
#define KRRES_CMD_PE_RUN 40015
#define KRRES_CMD_PE_STEP 40016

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
/* DXF library: the output settings dialog (template 103), its messages, the
   DXF browser's titles and the model title of written files. */
#define KRRES_STRINGS_DXF(X)                                                    \
  X(KRRES_S_DXF_COLOUR_RANGE, 69, "")    /* colour value outside 0..256 */      \
  X(KRRES_S_DXF_NO_RIGHT, 70, "")        /* DXF output not allowed */           \
  X(KRRES_S_DXF_CANNOT_CREATE, 71, "s")  /* the DXF file cannot be created */   \
  X(KRRES_S_DXF_BROWSER_GET_TITLE, 72, "") /* DXF browser, taking elements */   \
  X(KRRES_S_DXF_BROWSER_VIEW_TITLE, 73, "") /* DXF browser, viewer mode */      \
  X(KRRES_S_DXF_MODEL_TITLE, 212, "s")   /* second title text: the model name */ \
  X(KRRES_S_DXF_NOT_FINITE, 238, "s")    /* infinite or NaN numbers, no file */  \
  X(KRRES_S_DXF_READ_ERROR, 260, "s")    /* a DXF file could not be read */     \
  X(KRRES_S_DXF_READ_ELEMENTS, 261, "s") /* a DXF file holds too many elements */ \
  X(KRRES_S_DXF_READ_LAYERS, 262, "s")   /* a DXF file holds too many layers */ \
  X(KRRES_S_DXF_READ_SIZE, 263, "s")     /* a DXF file needs too much memory */

#define KRRES_S_DXF_COLOUR_RANGE 69
#define KRRES_S_DXF_NO_RIGHT 70
#define KRRES_S_DXF_CANNOT_CREATE 71
#define KRRES_S_DXF_BROWSER_GET_TITLE 72
#define KRRES_S_DXF_BROWSER_VIEW_TITLE 73
#define KRRES_S_DXF_MODEL_TITLE 212
#define KRRES_S_DXF_NOT_FINITE 238
#define KRRES_S_DXF_READ_ERROR 260
#define KRRES_S_DXF_READ_ELEMENTS 261
#define KRRES_S_DXF_READ_LAYERS 262
#define KRRES_S_DXF_READ_SIZE 263

#define KRRES_DIALOGS_DXF(X)                          \
  X(KRRES_D_DXF_SAVE, 101)     /* DXF save dialog */     \
  X(KRRES_D_DXF_PREVIEW, 102)  /* DXF import preview */  \
  X(KRRES_D_DXF_SETTINGS, 103) /* DXF output settings */

#define KRRES_D_DXF_SETTINGS 103
#define KRRES_C_DXF_NAME_OPTION 1009 /* propose the model name as file name */
#define KRRES_C_DXF_COLOUR_1 1010    /* program colours 1..15: 1010..1024 */
#define KRRES_C_DXF_SWATCH_1 1025    /* DXF colour of slot 1 */
#define KRRES_C_DXF_NAME_NOTE 1026   /* note beside the name option */
#define KRRES_C_DXF_ACI_1 1027       /* ACI of slots 1..7: 1027..1033 */
#define KRRES_C_DXF_SWATCH_2 1034    /* DXF colours of slots 2..15: 1034..1047 */
#define KRRES_C_DXF_ACI_8 1048       /* ACI of slots 8..15: 1048..1055 */
#define KRRES_C_DXF_SAVE 1056
#define KRRES_C_DXF_CANCEL 1057
#define KRRES_C_DXF_DEFAULTS 1058
#define KRRES_C_DXF_CONVERTER 1059   /* the converter's own options */
#define KRRES_C_DXF_LTYPE_4 1069     /* line-type names of slots 0..5 */
#define KRRES_C_DXF_LTYPE_0 1070
#define KRRES_C_DXF_LTYPE_1 1071
#define KRRES_C_DXF_LTYPE_2 1072
#define KRRES_C_DXF_LTYPE_3 1073
#define KRRES_C_DXF_LTYPE_5 1074
/* Catalog browser main window: the main dialog (110), its modal shell (146),
   its four panes and the host menu (131). The panes' control ids are those
   their own windows act on; they fill the panes with behaviour. X(name, id) */
#define KRRES_DIALOGS_MAIN_WINDOW(X)                     \
  X(KRRES_D_MAIN, 110)            /* main dialog */      \
  X(KRRES_D_DATA_LIST, 112)       /* parts data list */  \
  X(KRRES_D_CATALOG, 114)         /* catalog dialog */   \
  X(KRRES_D_CMD_PANEL, 116)       /* command panel */    \
  X(KRRES_D_VIEW_CONTAINER, 125)  /* view container */   \
  X(KRRES_D_KESTREL_SHELL, 146)   /* modal shell */
#define KRRES_MENUS_MAIN_WINDOW(X) X(KRRES_M_MAIN, 131) /* host menu */

#define KRRES_D_MAIN 110
#define KRRES_D_DATA_LIST 112
#define KRRES_D_CATALOG 114
#define KRRES_D_CMD_PANEL 116
#define KRRES_D_VIEW_CONTAINER 125
#define KRRES_D_KESTREL_SHELL 146
#define KRRES_M_MAIN 131
/* Main dialog: the two splitter bars, the hidden default button that a tree
   label edit's Enter reaches, the toolbar's rebar. */
#define KRRES_C_MAIN_BAR_H 1059
#define KRRES_C_MAIN_BAR_V 1061
#define KRRES_C_MAIN_LABEL_END 1156
#define KRRES_C_MAIN_REBAR 16896
/* Catalog dialog. */
#define KRRES_C_CAT_TREE 1003
#define KRRES_C_CAT_FAVORITES 1004
#define KRRES_C_CAT_SEARCH_COMBO 1065
#define KRRES_C_CAT_LIST_COMBO 1067
#define KRRES_C_CAT_HOTKEY_COMBO 1163
/* Catalog dialog: the parts search panel. */
#define KRRES_C_PS_BUTTON 1133     /* search */
#define KRRES_C_PS_TEXT 1134       /* search text with history */
#define KRRES_C_PS_PAGE 1135       /* page */
#define KRRES_C_PS_LIST 1137       /* result list */
#define KRRES_C_PS_COUNT 1138      /* count text */
#define KRRES_C_PS_LINK 1139       /* link button */
#define KRRES_C_PS_AREA_LEFT 1140  /* page area */
#define KRRES_C_PS_AREA_RIGHT 1141
#define KRRES_C_PS_MODE2 1142      /* match modes 2, 1 and 0 (default) */
#define KRRES_C_PS_MODE1 1143
#define KRRES_C_PS_MODE0 1146
/* Parts data list. */
#define KRRES_C_DATA_LIST 1004
#define KRRES_C_DATA_BAR 1112
/* Command panel. */
#define KRRES_C_CMD_OUTPUT 1008
#define KRRES_C_CMD_EXIT 1010
#define KRRES_C_CMD_IMPORT 1079
#define KRRES_C_CMD_MAKER_LINK 1129
#define KRRES_C_CMD_SHEET 1234
#define KRRES_C_CMD_PARTS_LIST 1235
#define KRRES_C_CMD_CAD_LABEL 1164
#define KRRES_C_CMD_CAD_SETTINGS 1165
#define KRRES_C_CMD_CAD_COMBO 1166
/* View container. */
#define KRRES_C_VIEW_CAPTION 1090
/* Commands of the host menu. */
#define KRRES_CMD_RECENT_DB1 24833 /* current database folder, checked */
#define KRRES_CMD_RECENT_DB2 24834
#define KRRES_CMD_RECENT_DB3 24835
#define KRRES_CMD_RECENT_DB4 24836
#define KRRES_CMD_RECENT_DB5 24837
#define KRRES_CMD_OPEN_DB 40020
#define KRRES_CMD_CLOSE 40021
#define KRRES_CMD_PROPERTY 40022
#define KRRES_CMD_CAT_PAGE 40023
#define KRRES_CMD_VERSION 40024
#define KRRES_CMD_ONLINE 40025
#define KRRES_CMD_ONLINE_PROPERTY 40026
#define KRRES_CMD_DATA_EDIT 40027
#define KRRES_CMD_DRAW_EDIT 40028
#define KRRES_CMD_DXF_OUT 40029
#define KRRES_CMD_MANUAL 40030
#define KRRES_CMD_DOCUMENTS 40031
#define KRRES_CMD_CAT_COPY 40032
#define KRRES_CMD_CAT_CUT 40033
#define KRRES_CMD_CAT_PASTE 40034
#define KRRES_CMD_CAT_DELETE 40035
#define KRRES_CMD_LT_COLOR 40036
#define KRRES_CMD_DRAW_MANAGE 40037
#define KRRES_CMD_CALCULATOR 40038
#define KRRES_CMD_CAT_NEW_CHILD 40039
#define KRRES_CMD_CAT_RENAME 40040
#define KRRES_CMD_CAT_REFRESH 40041
#define KRRES_CMD_CAT_NEW_AFTER 40042
#define KRRES_CMD_CAT_CLEAR_DATA 40043
#define KRRES_CMD_CAT_IMPORT 40044
#define KRRES_CMD_CAT_EXPORT 40045
#define KRRES_CMD_CAD_CAPTURE 40046
#define KRRES_CMD_DB_SWITCH 40047
#define KRRES_CMD_CAT_UP 40048
#define KRRES_CMD_CAT_DOWN 40049
#define KRRES_CMD_FAVORITES 40050
#define KRRES_CMD_FAVORITE_ADD 40051
#define KRRES_CMD_HOTKEYS 40053
#define KRRES_CMD_SINGLE_EXPAND 40054
#define KRRES_CMD_DRAW3D_EDIT 40055
#define KRRES_CMD_INFO 40057
#define KRRES_CMD_IGES_OUT 40063
#define KRRES_CMD_STEP_OUT 40064

/* The part of the common save dialog that the DXF library adds (template
   101): the place of the common dialog's own controls (1119, where the live
   preview goes), two mirror boxes, the rotation angle and the settings. */
#define KRRES_D_DXF_SAVE 101
#define KRRES_C_DXF_SAVE_PLACE 1119  /* the common dialog's own controls */
#define KRRES_C_DXF_MIRROR_X 1087    /* mirror left and right (flag bit 0) */
#define KRRES_C_DXF_MIRROR_Y 1088    /* mirror top and bottom (flag bit 1) */
#define KRRES_C_DXF_ANGLE_LABEL 1089
#define KRRES_C_DXF_ANGLE 1085       /* rotation angle in degrees */
#define KRRES_C_DXF_SAVE_SETTINGS 1008

/* The DXF import preview (template 102): a panel with a draw view and the
   buttons that pick elements of the previewed file. */
#define KRRES_D_DXF_PREVIEW 102
#define KRRES_C_DXFPV_PICK 1008      /* picking on: rectangles and clicks select */
#define KRRES_C_DXFPV_LOOK 1009      /* picking off: the file is only shown */
#define KRRES_C_DXFPV_SELECT 1004    /* picking selects */
#define KRRES_C_DXFPV_DESELECT 1005  /* picking deselects */
#define KRRES_C_DXFPV_CLEAR 1007     /* clear the selection */
#define KRRES_C_DXFPV_TAKE 1006      /* take the selected elements */
/* Catalog tree, parts data list and the browse-for-parts dialog: the data
   list's column title, the dialog with its tree, and the icons of parts rows
   and of the 3D mark in the image lists of the trees and the data list. */
#define KRRES_STRINGS_CATALOG(X) \
  X(KRRES_S_DATA_LIST_COLUMN, 180, "") /* data list column title */
#define KRRES_DIALOGS_CATALOG(X) X(KRRES_D_BROWSE_PARTS, 192) /* browse for parts */
#define KRRES_ICONS_CATALOG(X)                   \
  X(KRRES_I_PARTS_ROW, 151) /* a parts row */    \
  X(KRRES_I_3D_MARK, 197)   /* 3D overlay mark */

#define KRRES_S_DATA_LIST_COLUMN 180
#define KRRES_D_BROWSE_PARTS 192
#define KRRES_C_BROWSE_TREE 1201
#define KRRES_I_PARTS_ROW 151
#define KRRES_I_3D_MARK 197

/* Spreadsheet programs: the placement program's list captions, and the
   spreadsheet wrapper's and placement program's messages. */
#define KRRES_STRINGS_SHEET(X)                                                  \
  X(KRRES_S_SH_NO_SHEET_NAME, 24610, "") /* sheet name that names nothing */   \
  X(KRRES_S_SH_NOT_STARTED, 24617, "")   /* the spreadsheet did not start */   \
  X(KRRES_S_SH_NOT_RUNNING, 24621, "")   /* not connected to the spreadsheet */ \
  X(KRRES_S_SH_PLACE_STATUS, 24622, "ssd") /* workbook, sheet, first row */    \
  X(KRRES_S_SH_INPUT_STATUS, 24623, "ss") /* workbook, sheet of the input */   \
  X(KRRES_S_SH_NO_EVENTS, 24624, "")     /* events not connected */            \
  X(KRRES_S_SH_PRICE_STATUS, 24628, "ss") /* workbook, sheet of the prices */

#define KRRES_S_SH_COL_HINNMEI KRRES_S_PL_COL_HINNMEI
#define KRRES_S_SH_COL_COUNT KRRES_S_PL_COL_COUNT
#define KRRES_S_SH_COL_MAKER KRRES_S_PL_COL_MAKERNAME
#define KRRES_S_SH_COL_BIKOU KRRES_S_PL_COL_BIKOU
#define KRRES_S_SH_COL_MODEL KRRES_S_PL_COL_MAKERPARTSCODE
#define KRRES_S_SH_NO_SHEET_NAME 24610
#define KRRES_S_SH_NOT_STARTED 24617
#define KRRES_S_SH_NOT_RUNNING 24621
#define KRRES_S_SH_PLACE_STATUS 24622
#define KRRES_S_SH_NO_EVENTS 24624
#define KRRES_S_SH_INPUT_STATUS 24623
#define KRRES_S_SH_PRICE_STATUS 24628
/* Variable grid window (template 193) beside the parts data list: open the
   referred part in the catalog (3), emphasise it in the draw view (1032),
   back one level (1205); its context menu item, the value tool-tip formats
   (value, model title, description / value, model title) and the labels of
   the parts information. */
#define KRRES_STRINGS_VARGRID(X)                                              \
  X(KRRES_S_VARGRID_COPY_INFO, 181, "")        /* copy the parts information */ \
  X(KRRES_S_VARGRID_TIP_MODEL_DESC, 184, "sss") /* value tool tip */          \
  X(KRRES_S_VARGRID_TIP_MODEL, 185, "ss")                                     \
  X(KRRES_S_PARTS_MODEL, 226, "")              /* the parts name label */      \
  X(KRRES_S_PARTS_MAKER, 24594, "")            /* the maker label */
#define KRRES_DIALOGS_VARGRID(X) X(KRRES_D_VAR_GRID, 193) /* variable grid window */

#define KRRES_S_VARGRID_COPY_INFO 181
#define KRRES_S_VARGRID_TIP_MODEL_DESC 184
#define KRRES_S_VARGRID_TIP_MODEL 185
#define KRRES_S_PARTS_MODEL 226
#define KRRES_S_PARTS_MAKER 24594
#define KRRES_D_VAR_GRID 193
#define KRRES_C_VARGRID_OPEN 3
#define KRRES_C_VARGRID_EMPHASIS 1032
#define KRRES_C_VARGRID_BACK 1205
/* The parts data editor's dialogs: the variable dialog (115), the parts-row
   dialog (118), the draw manage dialog (120) with its name input (121), the
   reference target (189), referenced row (190) and join mode (191) dialogs,
   and their messages. */
#define KRRES_STRINGS_EDITOR_DIALOGS(X)                                        \
  X(KRRES_S_ED_SECTION_FAILED, 11, "")     /* section not deleted */          \
  X(KRRES_S_ED_SECTION_EXISTS, 13, "s")    /* a section has the name: name */ \
  X(KRRES_S_ED_SECTION_NOT_WRITTEN, 14, "") /* section not written */         \
  X(KRRES_S_ED_SECTION_DELETE_ASK, 79, "s") /* delete the section? name */
#define KRRES_DIALOGS_EDITOR_DIALOGS(X)                             \
  X(KRRES_D_VAR_DATA, 115)      /* variable */                      \
  X(KRRES_D_PARTS_ROW, 118)     /* parts row */                     \
  X(KRRES_D_DRAW_MANAGE, 120)   /* sections of a data file */       \
  X(KRRES_D_SECTION_NAME, 121)  /* section name input */            \
  X(KRRES_D_REFER_TARGET, 189)  /* reference target */              \
  X(KRRES_D_REFER_ROW, 190)     /* referenced row */                \
  X(KRRES_D_JOIN_MODE, 191)     /* matching of existing rows */

#define KRRES_S_ED_SECTION_FAILED 11
#define KRRES_S_ED_SECTION_EXISTS 13
#define KRRES_S_ED_SECTION_NOT_WRITTEN 14
#define KRRES_S_ED_SECTION_DELETE_ASK 79
#define KRRES_S_ED_PARTS_NAME KRRES_S_PARTS_MODEL /* one string: the parts name */
#define KRRES_D_VAR_DATA 115
#define KRRES_D_PARTS_ROW 118
#define KRRES_D_DRAW_MANAGE 120
#define KRRES_D_SECTION_NAME 121
#define KRRES_D_REFER_TARGET 189
#define KRRES_D_REFER_ROW 190
#define KRRES_D_JOIN_MODE 191

/* Variable dialog (115). */
#define KRRES_C_VD_NAME 1002
#define KRRES_C_VD_TITLE 1003
#define KRRES_C_VD_TYPE_LIST 1004      /* type 1: choice list */
#define KRRES_C_VD_TYPE_NUMBER 1005    /* type 0: number with limits */
#define KRRES_C_VD_MIN 1006
#define KRRES_C_VD_MAX 1007
#define KRRES_C_VD_FREE_INPUT 1013
#define KRRES_C_VD_VISIBLE 1016
#define KRRES_C_VD_UNIT_STEP 1017
#define KRRES_C_VD_STEP 1018
#define KRRES_C_VD_ID 1019
#define KRRES_C_VD_TYPE_SECTION 1022   /* type 2: choice of the program section */
#define KRRES_C_VD_PREFIX 1023
#define KRRES_C_VD_CALC 1026
#define KRRES_C_VD_UNIT_FORMAT 1027
#define KRRES_C_VD_SUFFIX 1028
#define KRRES_C_VD_ATTENTION 1029
#define KRRES_C_VD_REFER 1032
#define KRRES_C_VD_REFER_TARGET 1099
#define KRRES_C_VD_ENTRY 16385
#define KRRES_C_VD_ADD 16388
#define KRRES_C_VD_DELETE 16389
#define KRRES_C_VD_UP 16390
#define KRRES_C_VD_DOWN 16391
#define KRRES_C_VD_OK 16392
#define KRRES_C_VD_CANCEL 16393
#define KRRES_C_VD_CLEAR 16395
#define KRRES_C_VD_SORT 16396
#define KRRES_C_VD_CHANGE 16397
#define KRRES_C_VD_ENTRIES 16398
#define KRRES_C_VD_SORTER 16399        /* sorted list, hidden */
/* Parts-row dialog (118). */
#define KRRES_C_PR_INVISIBLE 1032
#define KRRES_C_PR_PARTS_ID 1034
#define KRRES_C_PR_SECTION 1039
#define KRRES_C_PR_VIEW_0 17696        /* views 0 to 7: 17696 to 17703 */
/* Draw manage dialog (120) and the name input (121). */
#define KRRES_C_DM_LIST 1032
#define KRRES_C_DM_DELETE 3
#define KRRES_C_DM_RENAME 4
#define KRRES_C_DM_COPY 5
#define KRRES_C_DM_IMPORT 7
#define KRRES_C_DM_EXPORT 8
#define KRRES_C_DM_NAME 1033
/* Reference target (189), referenced row (190), join mode (191). */
#define KRRES_C_RT_OPTION 1032
#define KRRES_C_RT_BROWSE 1099
#define KRRES_C_RT_VARS 1198
#define KRRES_C_RT_CATALOG 1202
#define KRRES_C_RR_LIST 1200
#define KRRES_C_RR_NONE 1099
#define KRRES_C_JM_BY_ID 1199
#define KRRES_C_JM_BY_NAME 1200
#define KRRES_C_JM_NONE 1201
/* Parts list program: the list dialog (202) with its toolbar, the add-row
   (206) and edit-row (207) dialogs, their texts and the toolbar images (204
   in the full build, 250 without online ordering; nine square images). The
   toolbar texts are the strings of the command numbers. */
#define KRRES_STRINGS_PARTSLIST(X)                                              \
  X(KRRES_S_PL_COL_INDEX, 24599, "")       /* column titles */                  \
  X(KRRES_S_PL_COL_CPARTSCODE, 24600, "")                                       \
  X(KRRES_S_PL_COL_HINNMEI, 24601, "")                                          \
  X(KRRES_S_PL_COL_COUNT, 24602, "")                                            \
  X(KRRES_S_PL_COL_MAKERNAME, 24603, "")                                        \
  X(KRRES_S_PL_COL_ZUBAN, 24604, "")                                            \
  X(KRRES_S_PL_COL_BIKOU, 24605, "")                                            \
  X(KRRES_S_PL_COL_MAKERPARTSCODE, 24606, "")                                   \
  X(KRRES_S_PL_OVERWRITE_ASK, 24607, "ss") /* maker and model exist: overwrite? */ \
  X(KRRES_S_PL_REQUIRED, 24608, "s")       /* titles of missing fields */       \
  X(KRRES_S_PL_CODE_PROMPT, 24611, "")     /* in-house code format prompt */    \
  X(KRRES_S_PL_CODE_CONFIRM, 24612, "")    /* renumber every row? */            \
  X(KRRES_S_PL_DELETE_ALL_ASK, 24614, "")  /* delete every row? */              \
  X(KRRES_S_PL_CODE_CAPTION, 24615, "")    /* caption of the format input */    \
  X(KRRES_S_PL_DUPLICATE, 24619, "ss")     /* another row has maker and model */ \
  X(KRRES_S_PL_TEXT_LINE, 24625, "")       /* model cell of a text line */      \
  X(KRRES_S_PL_SAVE_ASK, 24613, "")        /* save the changes? */              \
  X(KRRES_S_PL_NOT_LIST_FILE, 24620, "s")  /* not a parts list file */          \
  X(KRRES_S_PL_WRITE_FAILED, 24627, "s")   /* file cannot be written */         \
  X(KRRES_S_PL_LIST_DAMAGED, 24629, "s")   /* list file cut short: rows read */ \
  X(KRRES_S_PL_NO_POST_REPLY, 24626, "")   /* the estimate or order got no answer */ \
  X(KRRES_CMD_PL_UP, 16642, "")            /* toolbar texts */                  \
  X(KRRES_CMD_PL_DOWN, 16643, "")                                               \
  X(KRRES_CMD_PL_EDIT, 16644, "")                                               \
  X(KRRES_CMD_PL_ADD, 16645, "")                                                \
  X(KRRES_CMD_PL_DELETE, 16646, "")                                             \
  X(KRRES_CMD_PL_DELETE_ALL, 16647, "")                                         \
  X(KRRES_CMD_PL_NUMBER, 16649, "")                                             \
  X(KRRES_CMD_PL_CATALOG, 16656, "")                                            \
  X(KRRES_CMD_PL_ONLINE_SET, 16657, "")                                         \
  X(KRRES_CMD_PL_PARTS_SITE, 16662, "")                                         \
  X(KRRES_CMD_PL_PRICE_OUT, 16663, "")

#define KRRES_S_PL_COL_INDEX 24599
#define KRRES_S_PL_COL_CPARTSCODE 24600
#define KRRES_S_PL_COL_HINNMEI 24601
#define KRRES_S_PL_COL_COUNT 24602
#define KRRES_S_PL_COL_MAKERNAME 24603
#define KRRES_S_PL_COL_ZUBAN 24604
#define KRRES_S_PL_COL_BIKOU 24605
#define KRRES_S_PL_COL_MAKERPARTSCODE 24606
#define KRRES_S_PL_OVERWRITE_ASK 24607
#define KRRES_S_PL_REQUIRED 24608
#define KRRES_S_PL_CODE_PROMPT 24611
#define KRRES_S_PL_CODE_CONFIRM 24612
#define KRRES_S_PL_DELETE_ALL_ASK 24614
#define KRRES_S_PL_CODE_CAPTION 24615
#define KRRES_S_PL_DUPLICATE 24619
#define KRRES_S_PL_TEXT_LINE 24625
#define KRRES_S_PL_SAVE_ASK 24613
#define KRRES_S_PL_NOT_LIST_FILE 24620
#define KRRES_S_PL_WRITE_FAILED 24627
#define KRRES_S_PL_LIST_DAMAGED 24629
#define KRRES_S_PL_NO_POST_REPLY 24626
#define KRRES_CMD_PL_UP 16642
#define KRRES_CMD_PL_DOWN 16643
#define KRRES_CMD_PL_EDIT 16644
#define KRRES_CMD_PL_ADD 16645
#define KRRES_CMD_PL_DELETE 16646
#define KRRES_CMD_PL_DELETE_ALL 16647
#define KRRES_CMD_PL_NUMBER 16649
#define KRRES_CMD_PL_CATALOG 16656
#define KRRES_CMD_PL_ONLINE_SET 16657
#define KRRES_CMD_PL_PARTS_SITE 16662
#define KRRES_CMD_PL_PRICE_OUT 16663

#define KRRES_DIALOGS_PARTSLIST(X)                  \
  X(KRRES_D_PL_LIST, 202)     /* the list dialog */ \
  X(KRRES_D_PL_ADD_ROW, 206)  /* add rows */        \
  X(KRRES_D_PL_EDIT_ROW, 207) /* edit a row */
#define KRRES_BITMAPS_PARTSLIST(X)                        \
  X(KRRES_B_PL_TOOLBAR, 204)         /* full build */     \
  X(KRRES_B_PL_TOOLBAR_GENERAL, 250) /* general build */

#define KRRES_D_PL_LIST 202
#define KRRES_D_PL_ADD_ROW 206
#define KRRES_D_PL_EDIT_ROW 207
#define KRRES_B_PL_TOOLBAR 204
#define KRRES_B_PL_TOOLBAR_GENERAL 250
/* List dialog controls. */
#define KRRES_C_PL_LIST 1214
#define KRRES_C_PL_TITLE 1261
#define KRRES_C_PL_TITLE_LABEL 1262
#define KRRES_C_PL_ESTIMATE 1235
#define KRRES_C_PL_DIRECT_ORDER 1242
#define KRRES_C_PL_SHEET_INPUT 1239
#define KRRES_C_PL_CSV_OUT 1241
#define KRRES_C_PL_MAKER_PAGE 1236
#define KRRES_C_PL_SHOW_PART 1238
#define KRRES_C_PL_REBAR 16640
#define KRRES_C_PL_TOOLBAR 16641
/* Row dialog controls. */
#define KRRES_C_PL_CODE 1244
#define KRRES_C_PL_HINNMEI 1245
#define KRRES_C_PL_MODEL 1246
#define KRRES_C_PL_MAKER 1247
#define KRRES_C_PL_COUNT 1248
#define KRRES_C_PL_ZUBAN 1249
#define KRRES_C_PL_BIKOU 1230
#define KRRES_C_PL_TEXT_LINE 1260
#define KRRES_C_PL_ADD 1243
#define KRRES_C_PL_APPLY 1250
/* View container and command panel: the option panel (0x6F), the colours
   dialog (0x7B), the catalog and data property dialog (130) and the
   paste-mode box (150); the caption format, the caption menu, the property
   texts, the list programs' start failure and the hand-over without a
   message number. */
#define KRRES_STRINGS_VIEWCONT(X)                                              \
  X(KRRES_S_VIEW_CAPTION, 9, "s")          /* caption: the model name */       \
  X(KRRES_S_VIEW_COPY_MODEL, 186, "")      /* menu: copy the model name */     \
  X(KRRES_S_VIEW_COPY_NAMES, 187, "")      /* menu: copy maker and parts */    \
  X(KRRES_S_PROP_ONLINE, 191, "")          /* property label: online */        \
  X(KRRES_S_PROP_SYSTEM_DB, 192, "")       /* property label: system DB */     \
  X(KRRES_S_PROP_USER_DB, 193, "")         /* property label: user DB */       \
  X(KRRES_S_PROP_NO_TIME, 194, "")         /* no time known */                 \
  X(KRRES_S_PROP_TIME_FORMAT, 195, "dddddd") /* y, m, d, h, min, s */          \
  X(KRRES_S_PROP_NO_FILE, 196, "")         /* data file cannot be opened */    \
  X(KRRES_S_RUN_LIST_FAILED, 24597, "s")   /* list program not started */      \
  X(KRRES_S_NO_LIST_MESSAGE, 24598, "")    /* no hand-over message number */

#define KRRES_S_VIEW_CAPTION 9
#define KRRES_S_VIEW_COPY_MODEL 186
#define KRRES_S_VIEW_COPY_NAMES 187
#define KRRES_S_PROP_ONLINE 191
#define KRRES_S_PROP_SYSTEM_DB 192
#define KRRES_S_PROP_USER_DB 193
#define KRRES_S_PROP_NO_TIME 194
#define KRRES_S_PROP_TIME_FORMAT 195
#define KRRES_S_PROP_NO_FILE 196
#define KRRES_S_RUN_LIST_FAILED 24597
#define KRRES_S_NO_LIST_MESSAGE 24598

#define KRRES_DIALOGS_VIEWCONT(X)                        \
  X(KRRES_D_VIEW_OPTIONS, 0x6F)   /* option panel */      \
  X(KRRES_D_LT_COLORS, 0x7B)      /* line-type colours */ \
  X(KRRES_D_CAT_PROPERTY, 130)    /* property dialog */   \
  X(KRRES_D_PASTE_MODE, 150)      /* paste-mode box */

#define KRRES_D_VIEW_OPTIONS 0x6F
#define KRRES_C_OPT_VIEW_0 17696      /* view n: 17696 + n */
#define KRRES_C_OPT_COLOR_BY_LT 1111
#define KRRES_C_OPT_3D 1205
#define KRRES_D_LT_COLORS 0x7B
#define KRRES_C_LTC_TITLE_LABEL 1194
#define KRRES_C_LTC_LABEL_0 1141      /* line types 0..5: 1141..1146 */
#define KRRES_C_LTC_TITLE_COLOUR 1191
#define KRRES_C_LTC_COMBO_0 1139
#define KRRES_C_LTC_COMBO_1 1152
#define KRRES_C_LTC_COMBO_2 1159
#define KRRES_C_LTC_COMBO_3 1166
#define KRRES_C_LTC_COMBO_4 1173
#define KRRES_C_LTC_COMBO_5 1180
#define KRRES_C_LTC_SHOW_MODE 1130
#define KRRES_C_LTC_REAL_TIMES 1131
#define KRRES_C_LTC_NO_ACTION 1187
#define KRRES_C_LTC_DEFAULTS 1186
#define KRRES_D_CAT_PROPERTY 130
#define KRRES_C_PROP_URL_LABEL 1132
#define KRRES_C_PROP_PLACE 1070
#define KRRES_C_PROP_CAT_ID 1071
#define KRRES_C_PROP_CAT_FILE 1073
#define KRRES_C_PROP_DB_LABEL 1075
#define KRRES_C_PROP_DATA_FILE 1076
#define KRRES_C_PROP_CREATED 1077
#define KRRES_C_PROP_UPDATED 1078
#define KRRES_C_PROP_SECTION 1079
#define KRRES_C_PROP_DATA_TIME 1080
#define KRRES_D_PASTE_MODE 150
#define KRRES_C_PASTE_1 1099          /* modes 1, 2, 4, 8: 1099..1102 */
#define KRRES_C_PASTE_CANCEL 1103

/* Explorer tree and file list, and the favourites: the list's column titles,
   the favourites' messages and names, the two favourites dialogs (folder
   dialog 167, add-favourite dialog 168) and their controls. Link files show
   the parts-row icon. */
#define KRRES_STRINGS_EXPLORER(X)                                                  \
  X(KRRES_S_EXPLORER_NAME, 5, "")          /* list column: name */                 \
  X(KRRES_S_EXPLORER_SIZE, 6, "")          /* list column: size */                 \
  X(KRRES_S_EXPLORER_TYPE, 7, "")          /* list column: type */                 \
  X(KRRES_S_EXPLORER_DATE, 8, "")          /* list column: date */                 \
  X(KRRES_S_FAV_PATH_TOO_LONG, 47, "")     /* a favourites path is too long */     \
  X(KRRES_S_FAV_BROWSE_TITLE, 202, "")     /* folder browser title */              \
  X(KRRES_S_FAV_OVERWRITE, 203, "")        /* a link of that name exists */        \
  X(KRRES_S_FAV_NEW_FOLDER, 204, "")       /* first name of a new folder */        \
  X(KRRES_S_FAV_NEW_FOLDER_N, 205, "sd")   /* folder path, then a counter */
#define KRRES_DIALOGS_EXPLORER(X)                          \
  X(KRRES_D_FAV_FOLDER, 167)    /* favourites folder */     \
  X(KRRES_D_FAV_ADD, 168)       /* add a favourite */

#define KRRES_S_EXPLORER_NAME 5
#define KRRES_S_EXPLORER_SIZE 6
#define KRRES_S_EXPLORER_TYPE 7
#define KRRES_S_EXPLORER_DATE 8
#define KRRES_S_FAV_PATH_TOO_LONG 47
#define KRRES_S_FAV_BROWSE_TITLE 202
#define KRRES_S_FAV_OVERWRITE 203
#define KRRES_S_FAV_NEW_FOLDER 204
#define KRRES_S_FAV_NEW_FOLDER_N 205
#define KRRES_I_FAVORITE_LINK KRRES_I_PARTS_ROW
#define KRRES_D_FAV_FOLDER 167
#define KRRES_C_FAVF_PATH 1149     /* the root folder */
#define KRRES_C_FAVF_BROWSE 1152   /* choose a folder */
#define KRRES_C_FAVF_OK 1154       /* store the root and close */
#define KRRES_C_FAVF_EXPLORE 1155  /* open the folder in the shell */
#define KRRES_D_FAV_ADD 168
#define KRRES_C_FAVA_NAME 1150     /* the link's name */
#define KRRES_C_FAVA_TREE 1151     /* the favourites tree */
#define KRRES_C_FAVA_STORE 1154
#define KRRES_C_FAVA_NEW_FOLDER 1155
#define KRRES_C_FAVA_RENAME 1156
#define KRRES_C_FAVA_DELETE 1157
#define KRRES_C_FAVA_END_EDIT 1158 /* ends a label edit, keeping the text */
/* Catalog dialog, command toolbar, recent parts and hot keys: the toolbar's
   button texts (by command id) and bitmap, the hot-key dialog (184) with its
   column titles and messages. */
#define KRRES_STRINGS_CATDLG(X)                                                 \
  X(KRRES_S_HOTKEY_BAD_NAME, 48, "")      /* hot-key name not letters/digits */ \
  X(KRRES_S_PS_COUNT_PAGE, 178, "ddd")    /* parts search: total, first, last */ \
  X(KRRES_S_PS_COUNT, 179, "d")           /* parts search: total */            \
  X(KRRES_S_PS_SEARCH, 251, "")           /* parts search: search button */    \
  X(KRRES_S_PS_MODE_ALL, 252, "")         /* parts search: whole-text mode */  \
  X(KRRES_S_PS_MODE_START, 253, "")       /* parts search: leading-text mode */ \
  X(KRRES_S_PS_MODE_PART, 254, "")        /* parts search: any-part mode */    \
  X(KRRES_S_PS_LINK, 255, "")             /* parts search: link button */      \
  X(KRRES_S_HOTKEY_COL_NAME, 206, "")     /* column: hot-key name */           \
  X(KRRES_S_HOTKEY_COL_TITLE, 207, "")    /* column: catalog item title */     \
  X(KRRES_S_HOTKEY_COL_MODEL, 208, "")    /* column: model name */             \
  X(KRRES_S_HOTKEY_REPLACE, 209, "sss")   /* replace? name, title, model */    \
  X(KRRES_S_HOTKEY_REPLACE_NM, 210, "ss") /* replace? name, title */           \
  X(KRRES_CMD_TB_TREE, 16898, "")         /* toolbar: catalog tree */          \
  X(KRRES_CMD_TB_LIST, 16899, "")         /* toolbar: catalog list */          \
  X(KRRES_CMD_TB_SEARCH, 16900, "")       /* toolbar: catalog search */        \
  X(KRRES_CMD_TB_FAVORITES, 16901, "")    /* toolbar: favourites */            \
  X(KRRES_CMD_TB_ONLINE, 16902, "")       /* toolbar: online */                \
  X(KRRES_CMD_TB_USER_DB, 16903, "")      /* toolbar: user database */         \
  X(KRRES_CMD_TB_PARTS_SEARCH, 16906, "") /* toolbar: parts search */          \
  X(KRRES_CMD_TB_RECENT, 16907, "")       /* toolbar: recent parts */          \
  X(KRRES_CMD_TB_EDIT_MODE, 16909, "")    /* toolbar: online edit mode */      \
  X(KRRES_CMD_TB_PARTS_INFO, 16910, "")   /* toolbar: parts information */

#define KRRES_S_HOTKEY_BAD_NAME 48
#define KRRES_S_PS_COUNT_PAGE 178
#define KRRES_S_PS_COUNT 179
#define KRRES_S_PS_SEARCH 251
#define KRRES_S_PS_MODE_ALL 252
#define KRRES_S_PS_MODE_START 253
#define KRRES_S_PS_MODE_PART 254
#define KRRES_S_PS_LINK 255
/* The parts search service's message boxes take the find caption. */
#define KRRES_S_PS_MESSAGE_CAPTION KRRES_S_ED_FIND_CAPTION
#define KRRES_S_HOTKEY_COL_NAME 206
#define KRRES_S_HOTKEY_COL_TITLE 207
#define KRRES_S_HOTKEY_COL_MODEL 208
#define KRRES_S_HOTKEY_REPLACE 209
#define KRRES_S_HOTKEY_REPLACE_NM 210
#define KRRES_CMD_TB_TREE 16898
#define KRRES_CMD_TB_LIST 16899
#define KRRES_CMD_TB_SEARCH 16900
#define KRRES_CMD_TB_FAVORITES 16901
#define KRRES_CMD_TB_ONLINE 16902
#define KRRES_CMD_TB_USER_DB 16903
#define KRRES_CMD_TB_PARTS_SEARCH 16906
#define KRRES_CMD_TB_RECENT 16907
#define KRRES_CMD_TB_EDIT_MODE 16909
#define KRRES_CMD_TB_PARTS_INFO 16910

#define KRRES_DIALOGS_CATDLG(X) X(KRRES_D_HOTKEYS, 184) /* hot-key dialog */
#define KRRES_BITMAPS_CATDLG(X) X(KRRES_B_CMD_TOOLBAR, 179) /* command toolbar */

#define KRRES_D_HOTKEYS 184
#define KRRES_C_HK_NAME 1157
#define KRRES_C_HK_LIST 1158
#define KRRES_C_HK_ADD 1159
#define KRRES_C_HK_DELETE 1160
#define KRRES_C_HK_SAVE 1161
#define KRRES_B_CMD_TOOLBAR 179
/* Run-time links of the browser: the editor and DXF libraries' messages, the
   3D measurements and the get-CAD-data window (its box is the modal shell
   146, its panel 0x7E with the eight view buttons, the name, the insert box
   and the four buttons). */
#define KRRES_STRINGS_LINKS(X)                                               \
  X(KRRES_S_GETCAD_SAVE_FAILED, 15, "")  /* views not saved: retry? */      \
  X(KRRES_S_DXF_LIB_MISSING, 49, "")     /* bxrdxf.dll or a name missing */ \
  X(KRRES_S_EDIT_LIB_MISSING, 50, "")    /* bxredit.dll or a name missing */\
  X(KRRES_S_DIST_DZ, 59, "f")            /* z component of a 3D distance */ \
  X(KRRES_S_RADIUS_3D, 60, "f")          /* radius measured in 3D */        \
  X(KRRES_S_GETCAD_TITLE, 197, "")       /* title of the get-CAD-data box */

#define KRRES_S_GETCAD_SAVE_FAILED 15
#define KRRES_S_DXF_LIB_MISSING 49
#define KRRES_S_EDIT_LIB_MISSING 50
#define KRRES_S_DIST_DZ 59
#define KRRES_S_RADIUS_3D 60
#define KRRES_S_GETCAD_TITLE 197

#define KRRES_DIALOGS_LINKS(X) X(KRRES_D_GETCAD_PANEL, 0x7E) /* get-CAD-data panel */

#define KRRES_D_GETCAD_PANEL 0x7E
#define KRRES_C_GETCAD_VIEW_0 17696   /* view n: 17696 + n */
#define KRRES_C_GETCAD_NAME 1081
#define KRRES_C_GETCAD_NAME_LABEL 1082
#define KRRES_C_GETCAD_INSERT 1104
#define KRRES_C_GETCAD_FETCH 1008
#define KRRES_C_GETCAD_CLEAR 1009

/* Catalog edits and data file transfer: the new item's title, the delete,
   clear and cut questions and errors, and the download of a copy taken
   online. Questions use caption 77 of the editor. */
#define KRRES_STRINGS_CATEDIT(X)                                               \
  X(KRRES_S_CAT_CUT_INSIDE, 16, "")           /* cut pasted into itself */    \
  X(KRRES_S_CAT_NEW_TITLE, 174, "")           /* title of a new item */       \
  X(KRRES_S_CAT_DELETE_ASK, 175, "s")         /* delete? item title */        \
  X(KRRES_S_CAT_DELETE_FOLDER_ASK, 176, "ss") /* delete? folder title x2 */   \
  X(KRRES_S_CAT_CLEAR_DATA_ASK, 177, "s")     /* clear data? item title */    \
  X(KRRES_S_CAT_DOWNLOAD_CANCELLED, 24585, "") /* download cancelled */       \
  X(KRRES_S_CAT_DOWNLOAD_FAILED, 24586, "")   /* download failed */       \
  X(KRRES_S_CAT_FILE_MISSING, 24630, "s")     /* catalog file missing */  \
  X(KRRES_S_CAT_FOLDER_MISSING, 24631, "s")   /* database folder missing */ \
  X(KRRES_S_CAT_FILE_NOT_CATALOG, 24632, "s") /* header is no catalog's */ \
  X(KRRES_S_CAT_FILE_CUT, 24633, "s")         /* cut short or links broken */ \
  X(KRRES_S_CAT_FILE_CYCLE, 24634, "s")       /* links run in a circle */ \
  X(KRRES_S_DATA_FILE_MISSING, 24635, "s")    /* part's data file missing */ \
  X(KRRES_S_DATA_FILE_DAMAGED, 24636, "s")    /* part's data file unreadable */

#define KRRES_S_CAT_CUT_INSIDE 16
#define KRRES_S_CAT_NEW_TITLE 174
#define KRRES_S_CAT_DELETE_ASK 175
#define KRRES_S_CAT_DELETE_FOLDER_ASK 176
#define KRRES_S_CAT_CLEAR_DATA_ASK 177
#define KRRES_S_CAT_DOWNLOAD_CANCELLED 24585
#define KRRES_S_CAT_DOWNLOAD_FAILED 24586
#define KRRES_S_CAT_FILE_MISSING 24630
#define KRRES_S_CAT_FOLDER_MISSING 24631
#define KRRES_S_CAT_FILE_NOT_CATALOG 24632
#define KRRES_S_CAT_FILE_CUT 24633
#define KRRES_S_CAT_FILE_CYCLE 24634
#define KRRES_S_DATA_FILE_MISSING 24635
#define KRRES_S_DATA_FILE_DAMAGED 24636
#define KRRES_S_CAT_QUESTION_CAPTION KRRES_S_ED_QUESTION
/* Help, documents, the information and version boxes, the desktop shortcut,
   the user menu's failure and the calculator. The manual's boxes take
   caption 53 and message 55 of the main strings. */
#define KRRES_STRINGS_HELP(X)                                                  \
  X(KRRES_S_USER_MENU_FAILED, 20, "")    /* a user command could not run */  \
  X(KRRES_S_DOCUMENTS_CAPTION, 52, "")   /* caption of documents boxes */    \
  X(KRRES_S_VERSION_CAPTION, 54, "")     /* caption of the version box */    \
  X(KRRES_S_DOCUMENTS_NOT_FOUND, 56, "s") /* documents folder or address */  \
  X(KRRES_S_SHORTCUT_NAME, 198, "")      /* default desktop shortcut name */

#define KRRES_S_USER_MENU_FAILED 20
#define KRRES_S_DOCUMENTS_CAPTION 52
#define KRRES_S_VERSION_CAPTION 54
#define KRRES_S_DOCUMENTS_NOT_FOUND 56
#define KRRES_S_SHORTCUT_NAME 198
#define KRRES_S_MANUAL_CAPTION KRRES_S_USER_MENU_CAPTION   /* 53 */
#define KRRES_S_MANUAL_NOT_FOUND KRRES_S_FOLDER_NOT_FOUND  /* 55 */
#define KRRES_S_HELP_RUN_FAILED KRRES_S_RUN_FAILED_CODE    /* 51 */

#define KRRES_DIALOGS_HELP(X)                    \
  X(KRRES_D_CALCULATOR, 140) /* calculator */    \
  X(KRRES_D_INFO, 243)       /* information box */

#define KRRES_D_CALCULATOR 140
#define KRRES_D_INFO 243
#define KRRES_H_INFO 244          /* HTML resource: the information text */
#define KRRES_C_INFO_TEXT 1261    /* plain field when no rich edit */
#define KRRES_C_INFO_RICH 1270    /* the rich edit made over the box */
#define KRRES_C_CALC_EXPR 1091    /* expression combo with the history */
#define KRRES_C_CALC_RESULT 1092
#define KRRES_C_CALC_CLEAR 1093
#define KRRES_C_CALC_RUN 1196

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
    KRRES_STRINGS_DXF(KRRES_KIND_CASE)
    KRRES_STRINGS_EDITOR(KRRES_KIND_CASE)
    KRRES_STRINGS_CATALOG(KRRES_KIND_CASE)
    KRRES_STRINGS_PRGEDIT(KRRES_KIND_CASE)
    KRRES_STRINGS_SHEET(KRRES_KIND_CASE)
    KRRES_STRINGS_VARGRID(KRRES_KIND_CASE)
    KRRES_STRINGS_EDITOR_DIALOGS(KRRES_KIND_CASE)
    KRRES_STRINGS_PARTSLIST(KRRES_KIND_CASE)
    KRRES_STRINGS_VIEWCONT(KRRES_KIND_CASE)
    KRRES_STRINGS_EXPLORER(KRRES_KIND_CASE)
    KRRES_STRINGS_CATDLG(KRRES_KIND_CASE)
    KRRES_STRINGS_LINKS(KRRES_KIND_CASE)
    KRRES_STRINGS_CATEDIT(KRRES_KIND_CASE)
    KRRES_STRINGS_HELP(KRRES_KIND_CASE)
#undef KRRES_KIND_CASE
    default:
      return nullptr;
  }
}
#endif
#endif

#endif
