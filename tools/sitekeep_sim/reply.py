"""Reply framing and the small formatting helpers the personalities share."""

import time


class Reply:
    """A complete FTP reply: continuation lines and the closing line.

    `lead` is what follows "NNN-" on every continuation line: glFTPD writes
    "200- text", ioFTPD and RaidenFTPD write "200-text" / "220-text".
    """

    def __init__(self, code, body=(), last="Command Successful.", lead=""):
        self.code = code
        self.body = list(body)
        self.last = last
        self.lead = lead

    def lines(self):
        code = str(self.code)
        out = [code + "-" + self.lead + line for line in self.body]
        out.append(code + " " + self.last)
        for line in out:
            # A reply line may never carry its own line break: it would end
            # the reply early or smuggle a second one into the stream.
            if "\r" in line or "\n" in line:
                raise ValueError("line break inside a reply line: %r" % line)
        return out


def single(code, text):
    return Reply(code, (), text)


def mb(kbytes):
    return kbytes // 1024


def ctime(when):
    """The C library's asctime layout, day of month padded with a blank."""
    return time.asctime(time.gmtime(when))


def hms(seconds):
    seconds = max(0, int(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


def fit(text, width):
    """Pads or cuts to exactly width characters."""
    return text[:width].ljust(width)


def columns(width, *cells):
    """Places (column, text) cells on a line of the given width.

    A cell that would overlap the one before it is pushed right by one blank,
    as the daemons' own printf layouts do when a value is too long.
    """
    line = ""
    for col, text in cells:
        if len(line) >= col:
            line += " "
        else:
            line = line.ljust(col)
        line += text
    return line.ljust(width)


def split_args(text):
    return text.split()
