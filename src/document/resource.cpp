/*
 * Builds a resource as a document object with both base arguments null.
 */
#include "document/resource.h"

CTResource::CTResource() : CTDocObject(nullptr, nullptr) { }
