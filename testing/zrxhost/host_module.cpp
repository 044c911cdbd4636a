// The stand-in host as a library: the host program (zwsim) and the plug-in
// both link it, so they share one drawing and one set of services.
#include "host_state.h"
