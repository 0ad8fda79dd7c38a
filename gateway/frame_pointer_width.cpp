// The gateway frame reading sizes through the names of the build's pointer
// width: the 730 names in a 64-bit build, the 700 names in a 32-bit one.
#include "gateway/frame_template.hpp"

template class basic_gateway_frame<size_names::pointer_width>;
