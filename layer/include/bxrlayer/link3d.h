// The 3D view link: what the 3D library and the CAD plug-ins call back.
#pragma once

struct KRSolid_SolidCmdList;

extern "C" {

int KR3D_GetSolidData(int data_id, KRSolid_SolidCmdList* list);
int KRClear3DDistInfo(void);
int KRPrint3DRadiusInfo(double radius);
int KRPrint3DDistInfo(double dx, double dy, double dz, double distance);

}  // extern "C"
