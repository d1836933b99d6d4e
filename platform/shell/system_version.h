// Which generation of the system the program runs on.
#pragma once

namespace kelp {

bool IsVistaOrLater();

}  // namespace kelp
