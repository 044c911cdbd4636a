// The catalog browser's getters and the draw call that the DXF library binds.
#pragma once

extern "C" {

int bxrGetMakerPartsName(char* buf, int size, const char* separator);

int KRGetActiveXStatus(void);

// Copies the view container's colour-by-line-type choice into bit 0x40 of
// the current draw view; the view's new draw-function bits.
int bxrgGetDrawColorByLineTypeSet(void);

}  // extern "C"
