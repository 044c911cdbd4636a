// Draw views and the element renderer.
#pragma once

#include <windows.h>

// Message sent to a draw view's parent when a double click selected a
// program step: wParam the view, lParam the step.
#define BXRM_PRGSTEP_SELECTED (WM_USER + 601)

extern "C" {

int bxrShowViewMessage(HWND draw_view, const char* text, int flag);

int bxrdrawele(int flag, HWND draw_view);

int bxrGetKrColorIDByLineType(int index, int line_type, int colour);

// Exported.
HWND BxrCreatDrawDlg(HWND parent);
HWND BxrCreatDrawDlgByMode(HWND parent, int mode);
int bxrOrDrawFunction(HWND view, int bits);
int bxrRemoveDrawFunction(HWND view, int bits);
int bxrGetViewSelEleStatus(HWND view);
int bxrSetViewSelEleStatus(HWND view, int status);

int bxrReDrawEle(HWND view);
int bxrReDrawPartialEle(HWND view, int from, int to, int mode);
HWND bxrGeth3DViewDlg(HWND view);
HWND bxrGethWnd3DViewDlg(void);
int bxrGetKrColorID(int index);

}  // extern "C"
