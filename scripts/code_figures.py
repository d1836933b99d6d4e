#!/usr/bin/env python3
"""Prints the figures a reader of the code needs, without a compiler.

- production functions over 60 lines (file, name, lines), and the longest
  function of each folder;
- methods and fields of each class declared in app/'s headers;
- source files per folder, flagging a folder of more than 30.

A brace-matching scan that knows this codebase's style: comments, string and
character literals (raw strings too) and preprocessor lines are skipped; a
function is a body whose head ends in ')' (with const, noexcept, override or a
trailing return type after it) and is not a control statement or a lambda.
Usage: code_figures.py [ROOT] [--limit N]
"""
import pathlib
import re
import sys

SOURCES = ('.h', '.cpp')
PRODUCTION = ('core', 'platform', 'editor', 'app')
CONTROL = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'alignof', 'decltype', 'noexcept'}
HEAD_TAIL = re.compile(r'\)\s*(?:const\s*)?(?:noexcept(?:\([^)]*\))?\s*)?(?:override\s*)?(?:final\s*)?'
                       r'(?:->\s*[\w:<>,\s*&]+)?$')
FOLDER_FILE_LIMIT = 30


def blank_out(text):
    """The text with comments, literals and preprocessor lines made spaces, so braces and
    parentheses in them do not count; line breaks stay, so line numbers hold."""
    out, i, n = [], 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            j = i
            while j < n and (text[j] != '\n' or text[j - 1] == '\\'):
                j += 1
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
            continue
        if c == '\n':
            at_line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            at_line_start = False
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and i + 1 < n and text[i + 1] == '"' and not (i and (text[i - 1].isalnum() or text[i - 1] == '_')) \
                or (c in 'uUL8' and re.match(r'(?:u8|u|U|L)R"', text[i:i + 4])
                    and not (i and (text[i - 1].isalnum() or text[i - 1] == '_'))):
            start = text.index('"', i)
            paren = text.index('(', start)
            end = text.index(')' + text[start + 1:paren] + '"', paren) + paren - start + 1
            out.append(re.sub(r'[^\n]', ' ', text[i:end + 1]))
            i = end + 1
        elif c in '"\'':
            if c == "'" and i + 1 < n and text[i + 1].isalnum() and re.search(r'(?<![\w])\d\w*$', text[max(0, i - 40):i]):
                out.append(' ')  # a digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(' ' * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def function_name(head):
    """The qualified name before the parameter list of a function head, or None."""
    depth, k = 0, len(head) - 1
    while k >= 0 and not (head[k] == ')' and depth == 0):
        k -= 1
    # k is the closing parenthesis of the parameters; find its opening one.
    depth = 0
    while k >= 0:
        if head[k] == ')':
            depth += 1
        elif head[k] == '(':
            depth -= 1
            if depth == 0:
                break
        k -= 1
    m = re.search(r'((?:[\w~]+\s*::\s*)*(?:operator\s*\S+|~?\w+))\s*(?:<[^()]*>)?\s*$', head[:k])
    return re.sub(r'\s+', '', m.group(1)) if m else None


def functions(path):
    """(name, first line, line count) of each function body in the file."""
    text = blank_out(path.read_text(encoding='utf-8', errors='replace'))
    stack, found = [], []  # stack: (is_function, name, start line) of each open brace
    last_stop = 0  # where the current statement or head began
    for i, c in enumerate(text):
        if c == '{':
            head = text[last_stop:i].strip()
            name = None
            if HEAD_TAIL.search(head) and not any(f for f, _, _ in stack):
                name = function_name(head)
                first = re.match(r'\w+', head)
                if name in CONTROL or (first and first.group(0) in CONTROL) or head.endswith(']'):
                    name = None
                if name and re.search(r'=\s*\[[^\]]*\]\s*\(', head):
                    name = None  # a lambda assigned to a name
            stack.append((name is not None, name, text.count('\n', 0, i) + 1))
            last_stop = i + 1
        elif c == '}':
            if stack:
                is_function, name, start = stack.pop()
                if is_function:
                    found.append((name, start, text.count('\n', 0, i) + 1 - start + 1))
            last_stop = i + 1
        elif c == ';':
            last_stop = i + 1
        elif c == ':' and text[i - 1:i + 1] != '::' and text[i:i + 2] != '::':
            # access specifiers and case labels end a head; member initialisers (after ')') do not
            before = text[last_stop:i].strip()
            if re.fullmatch(r'(?:public|private|protected|case\s.*|default)', before):
                last_stop = i + 1
    return found


def member_counts(path):
    """(class, methods, fields) for each class or struct declared at namespace level of a header."""
    text = blank_out(path.read_text(encoding='utf-8', errors='replace'))
    results = []
    for m in re.finditer(r'(?<!enum )\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^{;]*)?\{', text):
        start, depth, i = m.end(), 1, m.end()
        while depth and i < len(text):
            depth += {'{': 1, '}': -1}.get(text[i], 0)
            i += 1
        body = text[start:i - 1]
        # Only the class's own level: nested bodies and function bodies are folded away.
        flat, depth = [], 0
        for ch in body:
            if ch == '{':
                depth += 1
                if depth == 1:
                    flat.append(';')
            elif ch == '}':
                depth -= 1
            elif depth == 0:
                flat.append(ch)
        methods = fields = 0
        for statement in ''.join(flat).split(';'):
            s = re.sub(r'^\s*(?:(?:public|private|protected)\s*:\s*)+', '', statement).strip()
            if not s or s.startswith(('using ', 'friend ', 'static_assert', 'typedef ', 'enum ', 'class ', 'struct ')):
                continue
            if re.search(r'\w\s*\(', s.split('=')[0]) or s.startswith('operator') or 'operator' in s.split('(')[0]:
                methods += 1
            else:
                fields += len([d for d in s.split(',') if d.strip()]) if '<' not in s else 1
        results.append((m.group(1), methods, fields))
    return results


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    limit = int(sys.argv[sys.argv.index('--limit') + 1]) if '--limit' in sys.argv else 60
    if '--limit' in sys.argv:
        args = [a for a in args if a != str(limit)]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)

    longest, over = {}, []
    for layer in PRODUCTION:
        for path in sorted((root / layer).rglob('*')):
            if path.suffix not in SOURCES:
                continue
            folder = str(path.parent.relative_to(root))
            for name, start, lines in functions(path):
                if lines > longest.get(folder, (0,))[0]:
                    longest[folder] = (lines, f'{path.relative_to(root)}:{start}', name)
                if lines > limit:
                    over.append((lines, f'{path.relative_to(root)}:{start}', name))

    print(f'Production functions over {limit} lines: {len(over)}')
    for lines, where, name in sorted(over, reverse=True):
        print(f'  {lines:5}  {name}  ({where})')
    print('\nLongest function per folder:')
    for folder in sorted(longest):
        lines, where, name = longest[folder]
        print(f'  {folder:28} {lines:5}  {name}  ({where})')

    print('\nMethods and fields per class of app/ (declarations in headers):')
    for path in sorted((root / 'app').rglob('*.h')):
        for name, methods, fields in member_counts(path):
            print(f'  {name:32} {methods:4} methods {fields:4} fields  ({path.relative_to(root)})')

    print(f'\nSource files per folder (over {FOLDER_FILE_LIMIT} flagged):')
    counts = {}
    for layer in PRODUCTION + ('tests',):
        for path in (root / layer).rglob('*'):
            if path.suffix in SOURCES:
                folder = str(path.parent.relative_to(root))
                counts[folder] = counts.get(folder, 0) + 1
    for folder in sorted(counts):
        flag = '  <- over' if counts[folder] > FOLDER_FILE_LIMIT else ''
        print(f'  {folder:28} {counts[folder]:4}{flag}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
