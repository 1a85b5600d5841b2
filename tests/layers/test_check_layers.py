"""The layer check against small trees of its own."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import check_layers  # noqa: E402

RULES = """
layer plugin/net
layer plugin/ui
layer plugin/shell
layer platform/http
layer platform/host
allow plugin/ui plugin/net
allow plugin/net plugin/shell/host_api.h platform/http
allow platform/host plugin/shell/list.def
except plugin/net/old.cpp plugin/ui/dlg.h
library curl/ platform/http
"""


class LayerCheckTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scripts"))
            rules = os.path.join(root, "scripts", "layers.txt")
            with open(rules, "w", encoding="utf-8") as out:
                out.write(RULES)
            files = {"plugin/net/old.cpp": '#include "plugin/ui/dlg.h"\n', **files}
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(textwrap.dedent(text))
            return check_layers.check(root, check_layers.read_rules(rules))

    def test_edges(self):
        cases = [
            # (files, expected faults)
            ({"plugin/ui/a.cpp": '#include "plugin/net/e.h"\n#include "plugin/ui/b.h"\n'}, []),
            ({"plugin/net/a.cpp": '#include "plugin/shell/host_api.h"\n'}, []),
            ({"plugin/net/a.cpp": '\n#include "plugin/shell/commands.h"\n'},
             ["plugin/net/a.cpp:2: plugin/net may not include plugin/shell/commands.h (plugin/shell)"]),
            ({"plugin/net/a.cpp": '#  include "plugin/ui/dlg.h"\n'},
             ["plugin/net/a.cpp:1: plugin/net may not include plugin/ui/dlg.h (plugin/ui)"]),
            ({"plugin/net/a.cpp": '#include "platform/host/x.h"\n'},
             ["plugin/net/a.cpp:1: plugin/net may not include platform/host/x.h (platform/host)"]),
            ({"plugin/net/a.cpp": '#include "host/x.h"\n'},
             ['plugin/net/a.cpp:1: plugin/net may not include host/x.h (no layer)']),
            # A bare name is taken from the including file's folder.
            ({"plugin/ui/a.cpp": '#include "b.h"\n', "plugin/ui/b.h": ""}, []),
            ({"plugin/ui/a.cpp": '#include "missing.h"\n'},
             ['plugin/ui/a.cpp:1: "missing.h" is in no layer']),
            ({"plugin/net/a.cpp": "#include <curl/curl.h>\n", "platform/http/b.cpp": "#include <curl/curl.h>\n"},
             ["plugin/net/a.cpp:1: plugin/net may not include <curl/curl.h> (only platform/http)"]),
            ({"plugin/net/old.cpp": "\n"},
             ["scripts/layers.txt: the exception plugin/net/old.cpp -> plugin/ui/dlg.h no longer exists; take it out"]),
            ({"plugin/other/a.cpp": "\n"}, ["plugin/other/a.cpp: in no layer of scripts/layers.txt"]),
            # A list included to be expanded is a header like the others.
            ({"platform/host/a.cpp": '#include "plugin/shell/list.def"\n'}, []),
            ({"platform/host/a.cpp": '#include "plugin/shell/host_api.h"\n'},
             ["platform/host/a.cpp:1: platform/host may not include plugin/shell/host_api.h (plugin/shell)"]),
            ({"plugin/net/list.def": '#include "plugin/ui/dlg.h"\n'},
             ["plugin/net/list.def:1: plugin/net may not include plugin/ui/dlg.h (plugin/ui)"]),
        ]
        for files, expected in cases:
            with self.subTest(files=files):
                self.assertEqual(self.check(files), expected)

    def test_unreadable_rules_are_refused(self):
        for rules in ["allow plugin/nowhere plugin/net\n", "layer a b\n", "library curl/ plugin/nowhere\n"]:
            with self.subTest(rules=rules), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, "layers.txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write("layer plugin/net\n" + rules)
                with self.assertRaises(check_layers.RulesError):
                    check_layers.read_rules(path)


if __name__ == "__main__":
    unittest.main()
