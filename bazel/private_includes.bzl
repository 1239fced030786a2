"""The compiler option that lets the library's sources include their private
declarations from libs/test/src, wherever the repository sits in a build:
a copt, seen by no dependent, rather than an include path of users."""

def private_includes():
    root = Label("//:BUILD.bazel").workspace_root
    return ["-I" + (root + "/" if root else "") + "libs/test/src"]
