#include "text/wpinterface.h"

CTWPInterface::CTWPInterface() = default;

CTWPInterface::~CTWPInterface() = default;
