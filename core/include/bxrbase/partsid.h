// The parts-ID string and its process-wide record.
#pragma once

// Declares the interface to one process-wide record of a parsed parts-ID string:
// bxrPartsIDAnalysis parses a text into it, and the Get and Set calls read or change single fields
// such as IDs, view and origin coordinates.
struct PartsIDAnalysis;

extern "C" {

// The record's loaded flag becomes 1 only when the parse finds a nonzero CATID.
int bxrPartsIDAnalysis(const char* text);
PartsIDAnalysis* bxrPartsIDAnalysis_init(void);
void bxrPartsIDAnalysis_UnLoad(void);
int bxrPartsIDAnalysis_GetDataBaseStatus(void);
int bxrPartsIDAnalysis_GetOnLineStatus(void);
int bxrPartsIDAnalysis_GetCatID(void);
int bxrPartsIDAnalysis_GetMakerID(void);
int bxrPartsIDAnalysis_GetPartsID(void);
int bxrPartsIDAnalysis_SetPartsID(int dtid);
int bxrPartsIDAnalysis_GetDrawViewID(void);
int bxrPartsIDAnalysis_SetDrawViewID(int viewid);
int bxrPartsIDAnalysis_GetDrawView3DStatus(void);
int bxrPartsIDAnalysis_SetDrawView3DStatus(int status);
int bxrPartsIDAnalysis_GetVarValueByVarID(int varid, char* buffer, int size);
int bxrPartsIDAnalysis_GetOrigCoordinates(double* x, double* y);
int bxrPartsIDAnalysis_SetOrigCoordinates(double x, double y);
int bxrIsSameParts(const char* a, const char* b, int* view, int* same_view);

}  // extern "C"
