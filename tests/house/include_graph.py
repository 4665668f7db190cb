#!/usr/bin/env python3
"""Checks the include graph between the folders of src/.

A folder is a layer's unit: platform/<x>, model, <subsystem>, <subsystem>/ui,
resources. The rules:
  - platform/<x> includes only platform folders; only platform/ui includes Qt;
  - model includes only platform folders other than platform/ui;
  - a subsystem core includes model, platform (not platform/ui), resources
    and other cores, never app or a ui folder; app (the shell) likewise;
  - a ui folder includes anything but another subsystem's ui folder
    (platform/ui is allowed);
  - Qt is included only by ui folders and platform/ui;
  - the folder graph has no cycle.
Prints every breach and exits 1 if there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT = re.compile(r'^Q[A-Za-z]*(/|$)|^Qt')


def folder_of(rel):
    parts = rel.split('/')
    if parts[0] == 'platform' and len(parts) > 2:
        return 'platform/' + parts[1]
    if len(parts) > 2 and parts[1] == 'ui':
        return parts[0] + '/ui'
    if len(parts) > 1:
        return parts[0]
    return ''  # main.cpp: sees everything


def kind_of(folder):
    if folder.startswith('platform/'):
        return 'platform'
    if folder == 'model':
        return 'model'
    if folder == 'resources':
        return 'resources'
    if folder.endswith('/ui'):
        return 'ui'
    if folder == 'app':
        return 'shell'
    return 'core'


def allowed(src, dst):
    ks, kd = kind_of(src), kind_of(dst)
    if src == dst or kd == 'resources':
        return True
    if ks == 'platform':
        return kd == 'platform' and (dst != 'platform/ui' or src == 'platform/ui')
    if ks == 'model':
        return kd == 'platform' and dst != 'platform/ui'
    if ks in ('core', 'shell', 'resources'):
        if kd == 'platform':
            return dst != 'platform/ui'
        if ks == 'core' and kd in ('shell', 'ui'):
            return False
        return kd in ('model', 'core') or (ks == 'shell' and kd == 'core')
    if ks == 'ui':
        return kd != 'ui' or dst == 'platform/ui'
    return False


def main(root):
    edges = {}
    breaches = []
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            src = folder_of(rel)
            if not src:
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for bracket, inc in INCLUDE.findall(text):
                if bracket == '<':
                    if QT.match(inc) and kind_of(src) != 'ui' and src != 'platform/ui':
                        breaches.append(f'{rel}: Qt header <{inc}> outside a ui folder')
                    continue
                if '/' not in inc:
                    continue
                dst = folder_of(inc)
                if not os.path.exists(os.path.join(root, inc)):
                    continue
                if dst != src:
                    edges.setdefault(src, set()).add(dst)
                if not allowed(src, dst):
                    breaches.append(f'{rel}: {src} ({kind_of(src)}) may not include {inc}')
    # Cycle search over the folder graph.
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                breaches.append('cycle: ' + ' -> '.join(stack[stack.index(m):] + [m]))
            elif m not in state:
                visit(m)
        stack.pop()
        state[n] = 2

    for n in sorted(edges):
        if n not in state:
            visit(n)
    if '--print' in sys.argv:
        for n in sorted(edges):
            print(f'{n}: ' + ', '.join(sorted(edges[n])))
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
