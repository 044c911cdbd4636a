// The native shared build of the core for the export probe carries no code
// of its own; its objects come from the core's archive.
