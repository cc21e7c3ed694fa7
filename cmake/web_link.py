#!/usr/bin/env python3
# web_link.py - the link step of every program of the browser build: runs the
# link command it is given (Emscripten's, which writes NAME.html from the page
# template, NAME.js and NAME.wasm beside it), then makes NAME.html one
# self-contained page: the program's script inline where the template had it,
# the WebAssembly code gzipped and base64 in the data block that the page starts
# compiling before it reads the rest, and the program's title (NAME in
# capitals) in the page's title and texts, from the first byte. NAME.js and
# NAME.wasm are removed.
#
# Emscripten's own single-file output puts the code inside the script, where
# the browser parses it twice (as the script's text, then as the function that
# holds it) before it can start compiling, and only once the whole page is
# read: the first frame came 35 to 40 ms later than now. Gzip makes the code a
# quarter of its size, and so the page a third.
import base64
import gzip
import html
import os
import re
import subprocess
import sys

CODE_MARK = "@PROGRAM_CODE@"
TITLE_MARK = "@PROGRAM_TITLE@"


def embed(page_path):
    stem = page_path[: -len(".html")]
    name = os.path.basename(stem)
    with open(page_path, encoding="utf-8") as file:
        page = file.read()
    script_tags = re.findall(rf'<script async type="text/javascript" src="{re.escape(name)}\.js">\s*</script>', page)
    if len(script_tags) != 1 or page.count(CODE_MARK) != 1:
        sys.exit(f"web_link.py: {page_path} is not made from the page template (no script tag or code mark)")
    with open(stem + ".js", encoding="utf-8") as file:
        script = file.read()
    with open(stem + ".wasm", "rb") as file:
        code = file.read()
    page = page.replace(CODE_MARK, base64.b64encode(gzip.compress(code, 9, mtime=0)).decode("ascii"))
    page = page.replace(TITLE_MARK, html.escape(name.upper()))
    # The script may hold "</script": written "<\/script" it means the same to JavaScript.
    page = page.replace(script_tags[0], "<script>\n" + script.replace("</script", "<\\/script") + "\n</script>")
    with open(page_path + ".part", "w", encoding="utf-8") as file:
        file.write(page)
    os.replace(page_path + ".part", page_path)
    os.remove(stem + ".js")
    os.remove(stem + ".wasm")


def main():
    command = sys.argv[1:]
    linked = subprocess.run(command)
    if linked.returncode != 0:
        sys.exit(linked.returncode)
    if "-o" in command:
        output = command[command.index("-o") + 1]
        if output.endswith(".html"):
            embed(output)


if __name__ == "__main__":
    main()
