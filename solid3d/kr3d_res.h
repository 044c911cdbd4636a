// Resource identifiers of the 3D library's own resources.
#pragma once

#define IDD_KR3D_VIEW 103
