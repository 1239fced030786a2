"""The Bazel and Meson builds list the library's sources as
libs/test/CMakeLists.txt does, give each library the same entry files, and
carry the same version as the CMake project; every build names the MIT
licence of LICENSE.

usage: check_build_lists.py SOURCE_DIR

CMake's lists are the ones to follow. BUILD.bazel takes the sources with a
glob, so it drifts only when a source on disk is not in CMake's list (or a
file it names is gone); libs/test/meson.build lists them one by one, in
the same form as CMakeLists.txt, so a source added there is added to it by
copying the line. Every difference is printed, with the file to mend.
"""

import glob
import os
import re
import sys


def cmake_lists(root):
    """The component sources, each library's entry files (relative to
    libs/test) and the project's version."""
    text = open(os.path.join(root, "libs/test/CMakeLists.txt"), encoding="utf-8").read()
    variables = {
        name: value.split()
        for name, value in re.findall(r"^set\((quort_\w+_sources?)\s+([^)]*)\)", text, re.M)
    }
    libraries = {}
    for name, arguments in re.findall(r"^quort_add_test_library\((\w+)\s+([^)]*)\)", text, re.M):
        entries = []
        for reference in re.findall(r"\$\{(\w+)\}", arguments):
            entries += variables[reference]
        libraries[name] = set(entries)
    top = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    version = re.search(r"project\(quort VERSION ([0-9.]+)", top).group(1)
    return set(variables["quort_component_sources"]), libraries, version


def bazel_targets(root):
    """The cc_library targets of BUILD.bazel, evaluated as Starlark would
    (the file is a Python-compatible subset of it), keyed by name, its
    version and the package's licences and exported files."""
    targets = {}
    package = {}

    def starlark_glob(include, exclude=()):
        found = set()
        for pattern in include:
            found |= {os.path.relpath(p, root) for p in glob.glob(os.path.join(root, pattern), recursive=True)}
        return sorted(found - set(exclude))

    def cc_library(**attributes):
        targets[attributes["name"]] = attributes

    scope = {
        "load": lambda *args: None,
        "glob": starlark_glob,
        "cc_library": cc_library,
        "private_includes": lambda: [],
        "licenses": lambda kinds: package.update(licenses=kinds),
        "exports_files": lambda files: package.update(exports_files=files),
    }
    exec(open(os.path.join(root, "BUILD.bazel"), encoding="utf-8").read(), scope)
    return targets, scope["VERSION"], package


def meson_lists(root):
    """The component sources, each library's entry files and the version of
    the Meson build."""
    text = open(os.path.join(root, "libs/test/meson.build"), encoding="utf-8").read()
    variables = {
        name: re.findall(r"'([^']+)'", value)
        for name, value in re.findall(r"^(quort_\w+_sources?) = files\(([^)]*)\)", text, re.M)
    }
    libraries = {}
    for name, expression in re.findall(r"\['(\w+)', ([\w +]+)\]", text):
        entries = []
        for reference in expression.split("+"):
            entries += variables[reference.strip()]
        libraries[name] = set(entries)
    top = open(os.path.join(root, "meson.build"), encoding="utf-8").read()
    version = re.search(r"version: '([0-9.]+)'", top).group(1)
    return set(variables["quort_component_sources"]), libraries, version


def licence_problems(root, bazel):
    """Where the licence is not named as it should be: the file itself, the
    README, Meson's project, Bazel's package and module, the package
    metadata that CMake writes (pkg-config, the package config, CPack)."""
    read = lambda path: open(os.path.join(root, path), encoding="utf-8").read()
    problems = []
    licence = read("LICENSE")
    if not licence.startswith("MIT License\n\nCopyright (c) 2026 The Quort.Test authors\n"):
        problems.append("LICENSE does not start as the MIT licence of the Quort.Test authors")
    wanted = (("README.md", "[MIT licence](LICENSE)"), ("meson.build", "license: 'MIT',"),
              ("MODULE.bazel", "Under the MIT licence: LICENSE"), ("cmake/quort.pc.in", "License: @quort_license@"),
              ("cmake/install.cmake", "set(quort_license MIT)"),
              ("cmake/quort-config.cmake.in", "under the @quort_license@ licence"),
              ("cmake/package.cmake", "set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)"))
    for path, text in wanted:
        if text not in read(path):
            problems.append("%s does not name the licence with %s" % (path, text))
    if bazel.get("licenses") != ["notice"] or "LICENSE" not in bazel.get("exports_files", []):
        problems.append('BUILD.bazel lacks licenses(["notice"]) or exports_files(["LICENSE"])')
    return problems


def differences(what, mend, expected, actual):
    problems = []
    for path in sorted(expected - actual):
        problems.append("%s lacks %s: mend %s" % (what, path, mend))
    for path in sorted(actual - expected):
        problems.append("%s has %s, which libs/test/CMakeLists.txt does not list: list it there or mend %s"
                        % (what, path, mend))
    return problems


def main(root):
    components, libraries, version = cmake_lists(root)
    problems = []
    on_disk = lambda pattern: {os.path.relpath(p, root) for p in glob.glob(os.path.join(root, pattern), recursive=True)}
    for path in sorted(set().union(components, *libraries.values())):
        if not os.path.isfile(os.path.join(root, "libs/test", path)):
            problems.append("libs/test/CMakeLists.txt lists %s, which does not exist" % path)

    targets, bazel_version, bazel_package = bazel_targets(root)
    public_headers = on_disk("include/quort/test/**/*.hpp")
    private_headers = on_disk("libs/test/src/**/*.hpp")
    for name, entries in sorted(libraries.items()):
        target = targets.get(name)
        if target is None:
            problems.append("BUILD.bazel has no target %s" % name)
            continue
        expected = {"libs/test/" + path for path in components | entries}
        sources = set(target["srcs"])
        problems += differences("the sources of Bazel's %s" % name, "BUILD.bazel", expected,
                                {s for s in sources if s.endswith(".cpp")})
        problems += differences("the private headers of Bazel's %s" % name, "BUILD.bazel", private_headers,
                                {s for s in sources if s.endswith(".hpp")})
        problems += differences("the public headers of Bazel's %s" % name, "BUILD.bazel", public_headers,
                                set(target.get("hdrs", [])))
    module = open(os.path.join(root, "MODULE.bazel"), encoding="utf-8").read()
    module_version = re.search(r'version = "([0-9.]+)"', module).group(1)

    meson_components, meson_libraries, meson_version = meson_lists(root)
    problems += differences("libs/test/meson.build", "its quort_component_sources", components, meson_components)
    for name, entries in sorted(libraries.items()):
        problems += differences("the entry files of Meson's %s" % name, "libs/test/meson.build", entries,
                                meson_libraries.get(name, set()))

    for what, other in (("BUILD.bazel", bazel_version), ("MODULE.bazel", module_version),
                        ("meson.build", meson_version)):
        if other != version:
            problems.append("%s has the version %s, the CMake project %s" % (what, other, version))

    problems += licence_problems(root, bazel_package)

    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
