"""Sitekeep's reply parsers, transcribed step by step, as test oracles.

The simulator is only useful if the client's own reading of its replies
works, so the tests read them exactly the way the client does: the same
markers, the same fixed offsets, the same label searches.
"""

SEP = "\xa4"


def _skip_blanks(text, pos):
    while pos < len(text) and text[pos] == " ":
        pos += 1
    return pos


def _word(text, pos, stops=" "):
    end = pos
    while end < len(text) and text[end] not in stops:
        end += 1
    return text[pos:end], end


# --- glFTPD ------------------------------------------------------------------

def gl_users(reply):
    """The users listing as (name, group, ul, dl, credits) rows, or None."""
    if "200- Detailed User Listing..." not in reply:
        return None
    count = reply.count("200-") - 3
    return _gl_rows(reply, count, stop_at_summary=False)


def gl_deleted_users(reply):
    return _gl_rows(reply, None, stop_at_summary=True)


def _gl_rows(reply, count, stop_at_summary):
    pos = reply.find("200-", 5) + 5 if len(reply) >= 5 else 4
    rows = []
    while count is None or len(rows) < count:
        if pos >= len(reply):
            break
        name, pos = _word(reply, pos)
        if stop_at_summary and name == "Uploaded:":
            break
        ul_at = reply.find("UL:", pos)
        pos = _skip_blanks(reply, pos)
        group = _word(reply, pos)[0] if pos < ul_at else ""
        pos = _skip_blanks(reply, ul_at + 3)
        ul, pos = _word(reply, pos)
        dl_at = reply.find("DL:", pos)
        pos = _skip_blanks(reply, dl_at + 3)
        dl, pos = _word(reply, pos)
        pos = _skip_blanks(reply, reply.find("Credit:", pos) + 7)
        digits, pos = _word(reply, pos, "M")
        lead = ""
        for c in digits:
            if not c.isdigit():
                break
            lead += c
        credits = "%.1f" % (int(lead or "0") * 0.001)
        rows.append((name, group, ul.replace("M", "").replace("B", ""),
                     dl.replace("M", "").replace("B", ""), credits))
        nxt = reply.find("200-", pos)
        if nxt < 0:
            break
        pos = nxt + 5
    return rows


class LabelReader:
    """ReadLabelValue: one word after the label's first colon."""

    def __init__(self, text):
        self.text = text
        self.pos = 0

    def read(self, label):
        t = self.text
        if label:
            at = t.find(label)
            colon = t.find(":", at if at >= 0 else 0)
            self.pos = colon + 1 if colon >= 0 else 0
        self.pos = _skip_blanks(t, self.pos)
        value, self.pos = _word(t, self.pos, " |")
        return value

    def words(self, label):
        out = [self.read(label)]
        while True:
            w = self.read("")
            if not w:
                return " ".join(out)
            out.append(w)


def gl_user(reply):
    """QueryUser: the record as a dict, or None when the marker is missing."""
    if "200- User Comment: " not in reply:
        return None
    r = LabelReader(reply)
    rec = {"comment": reply[19:reply.find("\n")]}
    for key, label in [("time_on_today", "Time On Today"), ("flags", "Flags"), ("ratio", "Ratio"),
                       ("total_logins", "Total Logins"), ("max_logins", "Max Logins"),
                       ("max_sim_up", "Max Sim Uploads"), ("max_ulspeed", "Max Upload Speed"),
                       ("times_nuked", "Times Nuked"), ("wkly_allotment", "Weekly Allotment"),
                       ("time_limit", "Time Limit"), ("gadmin_slots", "Gadmin/Leech Slots")]:
        rec[key] = r.read(label)
    rec["ratio"] = rec["ratio"].replace("1:", "")
    rec["leech_slots"] = r.read("")
    for key, label in [("tagline", "Tagline"), ("groups", "Groups"), ("priv_groups", "Priv Groups")]:
        rec[key] = r.words(label)
    rec["created"] = r.read("Created")
    rec["last_seen"] = r.words("Last seen")
    for key, label in [("idle_time", "Idle time"), ("credits", "Credits"), ("current_logins", "Current Logins"),
                       ("same_ip", "From same IP"), ("max_sim_down", "Max Sim Downloads"),
                       ("max_dlspeed", "Max Download Speed"), ("bytes_nuked", "Bytes Nuked"),
                       ("messages", "Messages Waiting")]:
        rec[key] = r.read(label)
    ips = []
    for i in range(10):
        value = r.read("IP%d" % i)
        for j in range(10):
            value = value.replace("IP%d:" % j, "")
        ips.append(value)
    rec["ips"] = ips
    return rec


def gl_groups(reply):
    """LoadGroups: ([(count, name, description)], [(name, description)], reached_private)."""
    if "200- #users  Group Abbr.      Group Description" not in reply:
        return None
    t = reply.replace("\n", SEP).replace("200- ", "").replace("200 ", "")
    pos = t.find(SEP)
    pos = t.find(SEP, pos + 1)
    groups, private = [], []
    while True:
        pos += 2
        close = t.find(")", pos)
        if close < 0:
            return groups, private, False
        count = t[pos:close].replace(" ", "")
        pos = close + 3
        name, pos = _word(t, pos)
        pos = _skip_blanks(t, pos)
        end = t.find(SEP, pos)
        groups.append((count, name, t[pos:end]))
        pos = end
        if t[pos:pos + 2] == SEP + SEP:
            break
    if t[pos + 3:pos + 4] != "*":
        return groups, private, False
    pos += 3
    while True:
        name, pos = _word(t, pos)
        pos = _skip_blanks(t, pos)
        end = t.find(SEP, pos)
        private.append((name, t[pos:end]))
        pos = end
        if t[pos:pos + 3] == SEP + " " + SEP or pos < 0 or pos >= len(t):
            return groups, private, True
        pos += 2


def gl_swho(reply):
    """The online list of the site page as [(pid, user)]."""
    if "200- .-------------------------------------------------------------------------." not in reply:
        return None

    def nth_bar(start, n):
        pos = start - 1
        for _ in range(n):
            pos = reply.find("|", pos + 1)
            if pos < 0:
                return -1
        return pos

    rows = []
    bar = nth_bar(0, 5)
    while bar >= 0:
        pos = _skip_blanks(reply, bar + 1)
        pid, pos = _word(reply, pos)
        user, pos = _word(reply, pos + 3)
        rows.append((pid, user))
        bar = nth_bar(pos, 5)
    return rows


def gl_stats_sum(reply, column):
    """The sum in megabytes of a statistics list, read at the unit column."""
    at = reply.find("200- |-")
    if at < 0:
        return None
    total = 0
    pos = at
    while True:
        pos = reply.find("200-", pos + 1)
        if pos < 0 or pos + column >= len(reply) or reply[pos + column] != "M":
            return total
        p = pos + column
        start = reply.rfind(" ", 0, p) + 1
        digits = reply[start:p].replace(",", "")
        total += int(digits) if digits.isdigit() else 0


# --- RaidenFTPD ---------------------------------------------------------------

def rd_users(reply):
    """LIST USER as [(name, memberships)], or None without the begin marker."""
    if "220-[begin : site list user.]" not in reply:
        return None
    t = reply.replace("\n", "").replace("220-[begin : site list user.]", "").replace("220-", "")
    t = t.replace("220 [end   : site list user.]", "|").replace(" ", "")
    t = t.replace("[group]", ":").replace("[username]", SEP)[1:]
    rows, pos = [], 0
    while pos < len(t):
        colon = t.index(":", pos)
        name = t[pos:colon]
        end = colon + 1
        while t[end] not in (SEP, "|"):
            end += 1
        rows.append((name, t[colon + 1:end]))
        if t[end] == "|":
            break
        pos = end + 1
    return rows


def rd_ips(reply):
    if "220-[begin : site list ip.]" not in reply:
        return None
    t = reply.replace("\n", SEP).replace("220-[begin : site list ip.]", "").replace("220-[", "")
    t = t.replace("220 [end   : site list ip.]", "").replace("]", "")
    pairs = []
    for line in t.split(SEP):
        if line:
            a, _, b = line.partition(" ")
            pairs.append((a, b))
    return pairs


def rd_user(reply):
    """QueryUser of the RaidenFTPD page, or None for an unknown user."""
    if "500 no such user." in reply:
        return None
    t = reply.replace("\n", SEP)
    t = t.replace("220-.-'-----+----------+----------+-----------------+-----------------", "")
    t = t.replace("220-.-' ", "").replace("-:", "").replace("220 .", SEP + SEP)
    rec = {}
    pos = 0
    for label in ["username", "group", "ratio", "class", "comment", "status", "laston", "created",
                  "total download", "total uploaded", "available credit", "timeout value"]:
        at = t.find(label)
        colon = t.find(":", at if at >= 0 else 0)
        pos = _skip_blanks(t, colon + 1)
        value, pos = _word(t, pos, " " + SEP)
        if label in ("comment", "laston"):
            stops = ("  ", SEP) if label == "comment" else ("  ",)
            end = min([e for e in (t.find(s, pos) for s in stops) if e >= 0] or [len(t)])
            value += t[pos:end]
            pos = end
        rec[label] = value
    rec["ratio"] = "0" if rec["ratio"] == "unlimited" else rec["ratio"].replace("1:", "")
    for key, mark in (("dl", "(dl)"), ("ul", "(ul)")):
        at = t.find(mark, pos) + 4
        end = t.find("  ", at)
        rec[key] = t[at:end]
        pos = at
    return rec


def rd_who(reply):
    rule = "220-.---+----------+----------+---------------+-------------"
    if rule not in reply:
        return None
    pos = -1
    for _ in range(4):
        pos = reply.find("220-", pos + 1)
    pos += 4 + 9
    names = []
    while True:
        bar = reply.find("|", pos)
        nxt = reply.find("|", bar + 1) if bar >= 0 else -1
        name = reply[bar + 1:nxt].replace(" ", "").replace("+", "") if nxt >= 0 else ""
        following = reply.find("220-", max(pos, bar) + 1)
        if following < 0:
            return names
        names.append(name)
        pos = following


# --- ioFTPD --------------------------------------------------------------------

def io_users(reply):
    if "200-+-------------" not in reply:
        return None
    pos = -1
    for _ in range(3):
        pos = reply.find("200-", pos + 1)
    rows = []
    while True:
        pos = reply.find("200-", pos + 1)
        if pos < 0:
            return rows
        cells, p = [], pos
        for _ in range(4):
            a = reply.find("|", p)
            b = reply.find("|", a + 1)
            cells.append(reply[a + 1:b].replace(" ", ""))
            p = b
        rows.append(tuple(cells))


def io_user(reply):
    if "200-.----------------------------------[uINFO]-" not in reply:
        return None

    def value(label):
        at = reply.find(label) + len(label)
        start = _skip_blanks(reply, at)
        if start - at > 20:
            return ""
        return _word(reply, start)[0]

    rec = {k: value(l) for k, l in [("login", "Login:"), ("group", "Group:"), ("flags", "Flags:"),
                                     ("credits", "Credits:"), ("ratio", "Ratio  :"), ("wkup", "WkUp:"),
                                     ("wkdn", "WkDn:")]}
    at = reply.find("Unfo :") + len("Unfo :")
    start = _skip_blanks(reply, at)
    rec["tagline"] = "" if start - at > 20 else reply[start:reply.find("Flags:")].rstrip()
    rec["credits"] = rec["credits"].replace("MB", "")
    rec["ratio"] = rec["ratio"][2:]
    rec["ips"] = [value("Ip%d." % i) for i in range(1, 9)]
    return rec
