#!/usr/bin/env python3
"""Formats content JSON files (scenes, fragments, templates) the way the
repository keeps them: a value stays on one line when it fits in 120 columns,
else it opens with two spaces of indent per level. Formats in place:

    tools/format-json.py content/scenes/fragments/LevelBase.fragment.json

With --check it changes nothing and exits 1 when a file is not formatted."""
import json
import sys

WIDTH = 120


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _format(value, indent, prefix, suffix):
    flat = _inline(value)
    if not isinstance(value, (dict, list)) or not value or indent + prefix + len(flat) + suffix <= WIDTH:
        return flat
    pad = " " * (indent + 2)
    last = len(value) - 1
    if isinstance(value, dict):
        items = []
        for i, (key, item) in enumerate(value.items()):
            head = json.dumps(key, ensure_ascii=False) + ": "
            items.append(pad + head + _format(item, indent + 2, len(head), 0 if i == last else 1))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _format(item, indent + 2, 0, 0 if i == last else 1) for i, item in enumerate(value)]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def formatted(text):
    return _format(json.loads(text), 0, 0, 0) + "\n"


def main(args):
    check = "--check" in args
    status = 0
    for path in (a for a in args if a != "--check"):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            result = formatted(text)
        except json.JSONDecodeError as e:
            print(f"{path}: not valid JSON: {e}", file=sys.stderr)
            status = 2
            continue
        if result == text:
            continue
        if check:
            print(f"{path}: not formatted (tools/format-json.py {path})")
            status = max(status, 1)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(result)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
