// An independent reader of the STEP and IGES files the 3D library writes:
// Open CASCADE's own readers and measures, with nothing of the library
// linked. Prints, for the file named on the command line (STEP or IGES by
// its extension):
//   shapes N        roots transferred
//   solids N        solids among them
//   volume V        total volume
//   area A          total surface area
//   bbox x0 y0 z0 x1 y1 z1
// and exits with 1 when the file does not read.
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <string>
#include <vector>

namespace {

template <class Reader>
bool Read(const char* path, std::vector<TopoDS_Shape>* shapes) {
  Reader reader;
  if (reader.ReadFile(path) != IFSelect_RetDone) return false;
  reader.TransferRoots();
  for (int i = 1; i <= reader.NbShapes(); ++i) shapes->push_back(reader.Shape(i));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.stp|FILE.igs\n", argv[0]);
    return 2;
  }
  std::string path = argv[1];
  std::string ext = path.substr(path.find_last_of('.') + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<TopoDS_Shape> shapes;
  const bool iges = ext == "igs" || ext == "iges";
  if (!(iges ? Read<IGESControl_Reader>(argv[1], &shapes) : Read<STEPControl_Reader>(argv[1], &shapes)))
    return 1;
  double volume = 0, area = 0;
  int solids = 0;
  Bnd_Box box;
  for (const TopoDS_Shape& s : shapes) {
    GProp_GProps v, a;
    BRepGProp::VolumeProperties(s, v);
    BRepGProp::SurfaceProperties(s, a);
    volume += v.Mass();
    area += a.Mass();
    for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) ++solids;
    BRepBndLib::AddOptimal(s, box, false, false);
  }
  std::printf("shapes %zu\nsolids %d\nvolume %.9g\narea %.9g\n", shapes.size(), solids, volume, area);
  if (!box.IsVoid()) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    std::printf("bbox %.9g %.9g %.9g %.9g %.9g %.9g\n", x0, y0, z0, x1, y1, z1);
  }
  return 0;
}
