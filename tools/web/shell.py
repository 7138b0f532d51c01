#!/usr/bin/python3
"""The page's HTML: the template with the page's own texts (the rows WEB_* of the localization
table, in all its languages) put in, for the messages shown before the game itself runs."""
import csv
import json
import sys

LANGUAGES = ["en", "zh", "ja", "ko", "es", "fr", "ru", "de", "it", "pt"]


def main():
    template, table, out = sys.argv[1:4]
    messages = {}
    with open(table, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            if row and row[0].startswith("WEB_"):
                messages[row[0]] = dict(zip(LANGUAGES, row[1:]))
    with open(template, encoding="utf-8") as f:
        html = f.read()
    if "/*MESSAGES*/" not in html:
        sys.exit("shell.py: the template has no /*MESSAGES*/")
    html = html.replace("/*MESSAGES*/", json.dumps(messages, ensure_ascii=False).replace("</", "<\\/"))
    with open(out, "w", encoding="utf-8") as f:
        f.write(html)


if __name__ == "__main__":
    main()
