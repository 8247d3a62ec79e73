#pragma once
// Where a test keeps what it drew or dumped for a look (PNG frames, grid
// dumps): the folder named by TQ_TEST_OUTPUT when it is set, else
// test-output/ in the test program's own temporary data root, which goes
// with the program. Never the folder the program was started from. The
// folder is made on the first call; the name ends in a slash.
#include <string>

namespace N_TestSupport {

std::string sTestOutputFolder();

}  // namespace N_TestSupport
