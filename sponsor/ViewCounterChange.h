#pragma once

#include "match/RemoteViewCounter.h"
#include "platform/cloud/DocumentDatabase.h"

// What a view report makes of the counter document: "count" grows by the views the report
// brings, and "reports" keeps, for the devices that reported last, the total each has
// reported, so that a report that already landed adds nothing. Readers of "count" see a
// whole number as before.
namespace ViewCounterChange {

// Devices whose totals the document keeps; the oldest goes first.
constexpr std::size_t maxDevices = 200;

// The change for this report of the document as read.
DocumentChange Of(const DocumentRead& document, const ViewReport& report);

}  // namespace ViewCounterChange
