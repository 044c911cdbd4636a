// The CAD colour of each line type, for the DXF writer and the CAD plug-ins.
#pragma once

extern "C" {

int bxrGetCADColorIDByLineType(int line_type);

}  // extern "C"
