#pragma once

// The engine program after its identity is set: single instance, the window and its event loop. Returns the exit code.
int EngineCalistir(int argc, char** argv);
