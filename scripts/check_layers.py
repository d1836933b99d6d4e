#!/usr/bin/env python3
"""Fails when a file includes a layer it must not see.

core/ is portable: it includes standard C++ headers and core/ alone, so no
Windows header and nothing of platform/, editor/ or app/ can slip in.
platform/ and editor/ serve the program and never include app/; platform/
sits below the editor and never includes editor/ either.
Usage: check_layers.py [ROOT]; prints each offending line and exits 1.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inc')
# The compiler's own SSE2 and AVX2 intrinsics: no system behind them, and core guards their use.
CORE_COMPILER_HEADERS = {'emmintrin.h', 'immintrin.h'}


def violations(root):
    for layer in ('core', 'platform', 'editor'):
        for path in sorted((root / layer).rglob('*')):
            if path.suffix not in SOURCES:
                continue
            for number, line in enumerate(path.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, name = m.group(1) == '"', m.group(2)
                if layer == 'core':
                    # Standard C++ headers carry no extension; everything with one is a system or platform header.
                    allowed = name.startswith('core/') if quoted else (
                        ('.' not in name and '/' not in name) or name in CORE_COMPILER_HEADERS)
                elif layer == 'platform':
                    allowed = not name.startswith(('app/', 'editor/'))
                else:
                    allowed = not name.startswith('app/')
                if not allowed:
                    shown = f'"{name}"' if quoted else f'<{name}>'
                    yield f'{path.relative_to(root)}:{number}: {layer}/ must not include {shown}'


def self_test():
    """The check must catch each kind of fault, or its silence means nothing."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        files = {
            'core/a.cpp': '#include <vector>\n#include "core/a.h"\n#include <windows.h>\n#include "platform/handles.h"\n'
                          '#include <emmintrin.h>\n#include "emmintrin.h"\n',
            'core/b.h': '  #  include <sys/types.h>\n',
            'platform/c.cpp': '#include <windows.h>\n#include "core/a.h"\n#include "app/main_window/main_form.h"\n',
            'platform/shell/e.cpp': '#include "platform/handles.h"\n#include "editor/text_view.h"\n',
            'editor/d.cpp': '#include "platform/handles.h"\n#include "app/dialogs/user_dialogs.h"\n',
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = sorted(line.split(': ')[0] for line in violations(root))
        expected = ['core/a.cpp:3', 'core/a.cpp:4', 'core/a.cpp:6', 'core/b.h:1', 'editor/d.cpp:2', 'platform/c.cpp:3',
                    'platform/shell/e.cpp:2']
        if found != expected:
            print(f'layers: self-test found {found}, expected {expected}')
            return False
    return True


def main():
    if not self_test():
        return 1
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for line in found:
        print(line)
    print(f'layers: {len(found)} violation(s)')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
