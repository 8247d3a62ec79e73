#pragma once
// A gui header that names app in angle brackets.
#include <vector>
#include <app/Main.h>
