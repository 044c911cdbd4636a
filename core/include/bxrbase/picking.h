// The picking grid, snapping and selection by rectangle.
#pragma once

// Declares the picking grid: a caller-owned array of 4096 cells (64 x 64) laid over the extents of
// the current element store. bxrShowBlock_ini lays the cells out, and bxrRegShowBlock files
// element indices into them through a registration record. The lookup and search calls then map a
// point to a cell and find or snap to elements there.
struct ShowBlock;
struct ShowBlockReg;

extern "C" {

// rect: left, top, right, bottom (not used by the layout).
int bxrShowBlock_ini(const double* rect, ShowBlock* grid);
// Releases only the index arrays the core allocated inside the cells; the cell array itself stays
// the caller's.
void bxrShowBlock_free(ShowBlock* grid);
int bxrRegShowBlock(ShowBlock* grid, ShowBlockReg* reg);
// Cells are row-major with row 0 at the bottom, so row 2, column 5 gives index 2 x 64 + 5 = 133.
int BxrGetShowBlockIndex(ShowBlock* grid, double x, double y);
int bxrGetSearchEleIndex(ShowBlock* grid, int cell, double x, double y);
int bxrSearchEle(ShowBlock* grid, int cell, double x, double y, double* sx, double* sy);
int bxrGetSearchEleByRect(const double* rect, int status);

int SearchLineEles(ShowBlock* grid, int row, int col, int count, int ele, double x1, double y1,
                   double x2, double y2, double qx, double qy, int* best, double* sx, double* sy,
                   double* bestDist);
int SearchCircleEles(ShowBlock* grid, int row, int col, int count, int ele, double cx, double cy,
                     double r, double qx, double qy, int* best, double* sx, double* sy,
                     double* bestDist);
int SearchArcEles(ShowBlock* grid, int row, int col, int count, int ele, double cx, double cy,
                  double r, double start, double end, double qx, double qy, int* best, double* sx,
                  double* sy, double* bestDist);
int SearchEllipseEles(ShowBlock* grid, int row, int col, int count, int ele, double cx, double cy,
                      double rx, double ry, double angle, double qx, double qy, int* best,
                      double* sx, double* sy, double* bestDist);
int SearchEllArcEles(ShowBlock* grid, int row, int col, int count, int ele, double cx, double cy,
                     double rx, double ry, double angle, double start, double end, double qx,
                     double qy, int* best, double* sx, double* sy, double* bestDist);

}  // extern "C"
