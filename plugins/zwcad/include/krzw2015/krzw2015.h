/* The one export of the ZWCAD plug-in krzw2015.dll (Windows only), which the
   host calls by name with its messages: message 1 loads the plug-in (0, or
   3 when a core library cannot be bound), message 2 unloads it, others are
   ignored. */
#pragma once

extern "C" int zcrxEntryPoint(int msg, void* app);
