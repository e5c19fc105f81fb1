// Compiles the test sheet on its own, so a mistake in it shows before a page test uses it.
#include "DialogTestSupport.h"
