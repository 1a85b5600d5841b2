"""The include roots against a small tree of their own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import include_roots  # noqa: E402

RULES = """
layer plugin/net
layer plugin/ui
layer plugin/shell
layer platform/http
allow plugin/net plugin/shell/host_api.h platform/http
allow plugin/ui plugin/net
except plugin/net/old.cpp plugin/ui/dlg.h
"""

FILES = {
    "plugin/net/a.cpp": '#include "plugin/net/a.h"\n#include "plugin/shell/host_api.h"\n',
    "plugin/net/a.h": '#include "platform/http/h.h"\n',
    # Not allowed: the root must not make it reachable.
    "plugin/net/b.cpp": '#include "plugin/shell/commands.h"\n',
    "plugin/net/old.cpp": '#include "plugin/ui/dlg.h"\n',
    "plugin/shell/host_api.h": '#include "plugin/shell/host_records.h"\n',
    "plugin/shell/host_records.h": "",
    "plugin/shell/commands.h": "",
    "plugin/ui/dlg.h": "",
    "plugin/ui/view.cpp": '#include "plugin/net/a.h"\n',
    "platform/http/h.h": "",
}


class IncludeRootsTest(unittest.TestCase):
    def build(self, root, output):
        self.assertEqual(include_roots.main(["include_roots.py", root, output]), 0)

    def reachable(self, tree, header):
        return os.path.isfile(os.path.join(tree, header))

    def test_a_root_holds_what_its_layer_may_include(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scripts"))
            with open(os.path.join(root, "scripts", "layers.txt"), "w", encoding="utf-8") as out:
                out.write(RULES)
            for path, text in FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            output = os.path.join(root, "roots")
            self.build(root, output)

            net = os.path.join(output, "plugin_net")
            cases = [
                # (root, header, reachable)
                (net, "plugin/net/a.h", True),
                (net, "platform/http/h.h", True),
                (net, "plugin/shell/host_api.h", True),
                (net, "plugin/shell/host_records.h", True),  # host_api.h needs it
                (net, "plugin/ui/dlg.h", True),  # the exception
                (net, "plugin/shell/commands.h", False),
                (os.path.join(output, "plugin_ui"), "plugin/net/a.h", True),
                (os.path.join(output, "plugin_ui"), "plugin/ui/dlg.h", True),
                (os.path.join(output, "plugin_ui"), "platform/http/h.h", True),  # through a.h
                (os.path.join(output, "plugin_ui"), "plugin/shell/commands.h", False),
                (os.path.join(output, "platform_http"), "plugin/net/a.h", False),
            ]
            for tree, header, expected in cases:
                with self.subTest(tree=os.path.basename(tree), header=header):
                    self.assertEqual(self.reachable(tree, header), expected)

            # A link that is no longer allowed goes on the next build.
            with open(os.path.join(root, "scripts", "layers.txt"), "w", encoding="utf-8") as out:
                out.write(RULES.replace("except plugin/net/old.cpp plugin/ui/dlg.h\n", ""))
            self.build(root, output)
            self.assertFalse(self.reachable(net, "plugin/ui/dlg.h"))
            self.assertFalse(os.path.exists(os.path.join(net, "plugin", "ui")))
            self.assertTrue(self.reachable(net, "plugin/shell/host_api.h"))


if __name__ == "__main__":
    unittest.main()
