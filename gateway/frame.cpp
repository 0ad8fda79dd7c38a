// The gateway frame reading sizes through the 700 names.
#include "gateway/frame_template.hpp"

template class basic_gateway_frame<size_names::mx700>;
