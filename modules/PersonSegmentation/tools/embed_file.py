#!/usr/bin/python3
"""Writes a C++ source that holds a file's bytes: embed_file.py <input> <output.cpp> <namespace> <name>.

The source defines `const unsigned char <name>[]` and `const std::size_t <name>Size` in the namespace. The bytes
are in the source text itself, so compiler caches see every change of the file.
"""

import os
import sys


def main(argv):
    if len(argv) != 5:
        sys.stderr.write("usage: embed_file.py <input> <output.cpp> <namespace> <name>\n")
        return 2
    source, target, namespace, name = argv[1:]
    with open(source, "rb") as stream:
        data = stream.read()
    lines = ["// Generated from %s; do not edit." % os.path.basename(source), "#include <cstddef>", "",
             "namespace %s {" % namespace, "", "extern const unsigned char %s[];" % name,
             "extern const std::size_t %sSize;" % name, "", "const unsigned char %s[] = {" % name]
    for start in range(0, len(data), 24):
        lines.append("    " + ",".join(str(b) for b in data[start:start + 24]) + ",")
    lines += ["};", "const std::size_t %sSize = %d;" % (name, len(data)), "", "} // namespace %s" % namespace, ""]
    temporary = target + ".partial"
    with open(temporary, "w") as stream:
        stream.write("\n".join(lines))
    os.replace(temporary, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
