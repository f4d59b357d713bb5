/*
 * Maps the key names of the command line and its JSON to string members of GLUserRecord through a
 * table of member pointers. The table is built once, on the first call, as a function-local
 * static. GLUserFieldByKey scans it linearly and returns a pointer into the caller's own record,
 * so writes through that pointer change that record.
 */
#include "daemons/glftpd/GLUserRecord.h"

namespace sitekeep {

const std::vector<GLUserField>& GLUserFields()
{
    using R = GLUserRecord;
    static const std::vector<GLUserField> fields = {
        {"comment", &R::comment},
        {"name", &R::name},
        {"time_on_today", &R::timeOnToday},
        {"flags", &R::flags},
        {"ratio", &R::ratio},
        {"total_logins", &R::totalLogins},
        {"max_logins", &R::maxLogins},
        {"max_sim_uploads", &R::maxSimUploads},
        {"max_upload_speed", &R::maxUploadSpeed},
        {"times_nuked", &R::timesNuked},
        {"weekly_allotment", &R::weeklyAllotment},
        {"allotment_section", &R::allotmentSection},
        {"time_limit", &R::timeLimit},
        {"group_slots", &R::groupSlots},
        {"leech_slots", &R::leechSlots},
        {"tagline", &R::tagline},
        {"groups", &R::groups},
        {"private_groups", &R::privateGroups},
        {"created", &R::created},
        {"last_seen", &R::lastSeen},
        {"idle_time", &R::idleTime},
        {"credits", &R::credits},
        {"current_logins", &R::currentLogins},
        {"same_ip", &R::sameIp},
        {"max_sim_downloads", &R::maxSimDownloads},
        {"max_download_speed", &R::maxDownloadSpeed},
        {"bytes_nuked", &R::bytesNuked},
        {"messages_waiting", &R::messagesWaiting},
    };
    return fields;
}

std::string* GLUserFieldByKey(GLUserRecord& record, const std::string& key)
{
    // The password is checked separately because it is not in the table. IP mask keys such as
    // "ip0" match nothing and give nullptr.
    if (key == "password")
        return &record.password;
    for (const GLUserField& field : GLUserFields())
        if (key == field.key)
            return &(record.*field.member);
    return nullptr;
}

} // namespace sitekeep
