#!/usr/bin/env python3
"""Reads an HTML page with Python's own parser and prints what a reader gets from it as JSON:
the declared character set and viewport, the title, the event's description, every table with
its id, its caption, the cell texts of the rows of its head and of its body, the links within the
page with their texts and every id they may lead to, the scripts and event handlers, every
reference to another file, the media of the style sheet and its rules, and the elements that
were left open or closed without being open. A page that is not UTF-8 is reported
as such, not read."""

import json
import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
# Where a value names another file to fetch; a link to a place on the page itself ("#...") fetches nothing.
REFERENCES = {"src", "href", "srcset", "data", "poster", "action", "formaction", "background"}


def text_of(parts):
    return " ".join("".join(parts).split())


class PageReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.doctype = ""
        self.charset = None
        self.viewport = None
        self.title = None
        self.h1 = None
        self.description = []
        self.tables = []
        self.links = []
        self.ids = []
        self.link = None  # the text of the link now open
        self.scripts = 0
        self.handlers = []
        self.references = []
        self.styles = []
        self.unbalanced = []
        self.open = []
        self.collecting = None  # the list the text of the element now open goes to

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        values = dict(attrs)
        for name, value in attrs:
            if name.startswith("on"):
                self.handlers.append(name)
            if name == "id":
                self.ids.append(value)
            in_page = name == "href" and value is not None and value.startswith("#")
            if (name in REFERENCES and not in_page) or (name == "style" and value and "url(" in value):
                self.references.append("%s %s=%s" % (tag, name, value))
        if tag == "meta":
            if "charset" in values:
                self.charset = values["charset"]
            if values.get("name") == "viewport":
                self.viewport = values.get("content")
        if tag == "script":
            self.scripts += 1
        if tag == "br" and self.collecting is not None:
            self.collecting.append("\n")
        if tag in VOID:
            return
        self.open.append(tag)
        if tag in ("title", "h1", "style", "caption", "dt", "dd", "th", "td"):
            self.collecting = []
        if tag == "a" and values.get("href", "").startswith("#"):
            self.link = [values["href"], []]
        if tag == "table":
            self.tables.append({"id": values.get("id"), "caption": None, "head": [], "rows": []})
        elif tag == "tr" and self.tables:
            self.row = []

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.open or self.open[-1] != tag:
            self.unbalanced.append("</%s> while %s open" % (tag, "/".join(self.open) or "nothing"))
            if tag in self.open:
                del self.open[len(self.open) - 1 - self.open[::-1].index(tag):]
            return
        self.open.pop()
        parts = self.collecting
        if tag == "a" and self.link is not None:
            self.links.append([self.link[0], text_of(self.link[1])])
            self.link = None
        if tag == "title":
            self.title = text_of(parts)
        elif tag == "h1":
            self.h1 = text_of(parts)
        elif tag == "style":
            self.styles.append("".join(parts))
        elif tag == "caption":
            self.tables[-1]["caption"] = text_of(parts)
        elif tag == "dt":
            self.description.append([text_of(parts), ""])
        elif tag == "dd":
            lines = "".join(parts).split("\n")
            self.description[-1][1] = "\n".join(" ".join(line.split()) for line in lines)
        elif tag in ("th", "td"):
            self.row.append(text_of(parts))
        elif tag == "tr" and self.tables:
            in_head = "thead" in self.open
            (self.tables[-1]["head"] if in_head else self.tables[-1]["rows"]).append(self.row)
        if tag in ("title", "h1", "style", "caption", "dt", "dd", "th", "td"):
            self.collecting = None

    def handle_data(self, data):
        if self.link is not None:
            self.link[1].append(data)
        if self.collecting is not None:
            self.collecting.append(data)


def style_rules(style):
    """Every rule of a style sheet as its media (empty outside an @media block), one selector and
    its declarations, property to value."""
    style = re.sub(r"/\*.*?\*/", "", style, flags=re.S)
    rules, media, prelude, i = [], [], "", 0
    while i < len(style):
        c = style[i]
        if c == "{":
            head = " ".join(prelude.split())
            prelude = ""
            if head.startswith("@media"):
                media.append(head[len("@media"):].strip())
            else:
                end = style.index("}", i)
                declarations = {}
                for item in style[i + 1:end].split(";"):
                    if ":" in item:
                        name, value = item.split(":", 1)
                        declarations[name.strip()] = " ".join(value.split())
                for selector in head.split(","):
                    rules.append({"media": media[-1] if media else "", "selector": " ".join(selector.split()),
                                  "declarations": declarations})
                i = end
        elif c == "}":
            if media:
                media.pop()
            prelude = ""
        else:
            prelude += c
        i += 1
    return rules


def summary(raw):
    try:
        page = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return {"utf8": False, "error": str(error)}
    reader = PageReader()
    reader.feed(page)
    reader.close()
    style = "\n".join(reader.styles)
    return {
        "utf8": True,
        "doctype": reader.doctype,
        "charset": reader.charset,
        "viewport": reader.viewport,
        "title": reader.title,
        "h1": reader.h1,
        "description": reader.description,
        "tables": [{"id": t["id"], "caption": t["caption"], "head": t["head"], "rows": t["rows"]}
                   for t in reader.tables],
        "links": reader.links,
        "ids": reader.ids,
        "scripts": reader.scripts,
        "handlers": reader.handlers,
        "references": reader.references + ["style " + m for m in re.findall(r"(?:url\(|@import)[^;]*", style)],
        "styleElements": len(reader.styles),
        "media": [" ".join(m.split()) for m in re.findall(r"@media([^{]*)\{", style)],
        "rules": style_rules(style),
        "unbalanced": reader.unbalanced + ["<%s> left open" % tag for tag in reader.open],
    }


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as page:
        print(json.dumps(summary(page.read()), ensure_ascii=False))
