#include "sponsor/ViewCounterChange.h"

#include <algorithm>

#include "sponsor/ViewCountValue.h"

using nlohmann::json;

namespace ViewCounterChange {

namespace {

const char* const countField = "count";
const char* const reportsField = "reports";

DocumentChange Refuse(std::string why) {
    DocumentChange change;
    change.why = std::move(why);
    return change;
}

}  // namespace

DocumentChange Of(const DocumentRead& document, const ViewReport& report) {
    const json& fields = document.fields;
    if (!fields.contains(countField)) {
        return Refuse("the document has no \"count\"");
    }
    const std::optional<int> count = ViewCountValue::Read(fields[countField]);
    if (!count) {
        return Refuse("\"count\" is " + fields[countField].dump() + ", not a 32-bit whole number");
    }
    int views = report.number;
    // Entries this game did not write are dropped when the list is written again.
    json reports = json::array();
    if (!report.device.empty()) {
        // What the device knows to have landed; the document may know of more.
        int reported = report.total - report.number;
        if (fields.contains(reportsField) && fields[reportsField].is_array()) {
            for (const json& entry : fields[reportsField]) {
                if (!entry.is_object() || !entry.contains("device") ||
                    !entry["device"].is_string() || !entry.contains("total")) {
                    continue;
                }
                const std::optional<int> total = ViewCountValue::Read(entry["total"]);
                if (!total) {
                    continue;
                }
                if (entry["device"] == report.device) {
                    reported = std::max(reported, *total);
                } else {
                    reports.push_back(entry);
                }
            }
        }
        if (report.total <= reported) {
            DocumentChange held;
            held.kind = DocumentChange::Kind::Held;
            held.result = *count;
            return held;
        }
        views = report.total - reported;
        reports.push_back({{"device", report.device}, {"total", report.total}});
        if (reports.size() > maxDevices) {
            reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(
                                                                 reports.size() - maxDevices));
        }
    }
    const std::optional<int> total = ViewCountValue::Add(*count, views);
    if (!total) {
        return Refuse("\"count\" " + std::to_string(*count) + " and " + std::to_string(views) +
                      " new views make more than 32 bits hold");
    }
    DocumentChange change;
    change.kind = DocumentChange::Kind::Write;
    change.fields[countField] = *total;
    if (!report.device.empty()) {
        change.fields[reportsField] = std::move(reports);
    }
    change.result = *total;
    return change;
}

}  // namespace ViewCounterChange
