"""Command line of emulator/serve."""

import argparse
import os
import signal
import sys
import threading
import time

from . import accounts as accounts_module
from . import auth, availability, faults, idp, profiles, seed
from .server import VERSIONS, Farm, Server
from .store import Store

PARENT_POLL_SECONDS = 0.5
# SharePoint's default list view threshold.
DEFAULT_THRESHOLD = 5000


def parse_args(argv):
    parser = argparse.ArgumentParser(
        prog="serve", description="Local SharePoint-protocol server.")
    parser.add_argument("--state", required=True,
                        help="state directory (SQLite database, accounts)")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0,
                        help="0 takes a free port")
    parser.add_argument("--seed", choices=["demo", "large"],
                        help="create the demo site when the state is empty "
                        "(large: with a large library and lookup list too)")
    parser.add_argument("--large-docs", type=int,
                        default=seed.LARGE_LIBRARY_DOCS, metavar="N",
                        help="documents of the large library")
    parser.add_argument("--large-lookups", type=int,
                        default=seed.LARGE_LOOKUP_ITEMS, metavar="N",
                        help="items of the large lookup list")
    parser.add_argument("--threshold", type=int,
                        default=DEFAULT_THRESHOLD, metavar="N",
                        help="list view threshold: queries that would look "
                        "at more items of a list are refused (0: none)")
    parser.add_argument("--auth",
                        help="anonymous, forms, or a comma-separated list "
                        "of basic, digest, ntlm, negotiate (overrides the "
                        "per-site setting)")
    parser.add_argument("--keytab", help="service keytab for Negotiate")
    parser.add_argument("--account", action="append", default=[],
                        metavar="LOGIN:PASSWORD",
                        help="add a test account (repeatable)")
    parser.add_argument("--anonymous-user",
                        help="login that anonymous requests act as")
    parser.add_argument("--log", help="request log (JSON lines)")
    parser.add_argument("--fault", action="append", default=[],
                        metavar="KEY=VALUE,...",
                        help="fault rule, e.g. op=CheckInFile,status=500")
    parser.add_argument("--sp-version", choices=sorted(VERSIONS),
                        default="2013")
    parser.add_argument("--profile", action="append", default=[],
                        metavar="NAME[,NAME...]",
                        help="behaviour profiles to switch on (repeatable; "
                        "default classic): " + ", ".join(profiles.NAMES))
    parser.add_argument("--idp-host", default=idp.DEFAULT_HOST,
                        help="address of the identity provider of "
                        "sign-in-elsewhere")
    parser.add_argument("--idp-port", type=int, metavar="N",
                        help="its port (default: the site's port when free "
                        "on that address, else any free one)")
    return parser.parse_args(argv)


def _load_accounts(args):
    accounts = accounts_module.load(args.state)
    for entry in args.account:
        login, sep, password = entry.partition(":")
        if not sep:
            raise SystemExit("--account needs LOGIN:PASSWORD")
        accounts.add(accounts_module.Account(login, password))
    if args.anonymous_user:
        accounts.anonymous_user = args.anonymous_user
    return accounts


def _watch_parent(server):
    """Stop when the process that started us has gone."""
    parent = os.getppid()
    while True:
        time.sleep(PARENT_POLL_SECONDS)
        if os.getppid() != parent:
            server.stop()
            return


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    os.makedirs(args.state, exist_ok=True)
    try:
        schemes = auth.parse_schemes(args.auth) if args.auth else None
        rules = [faults.parse_option(text) for text in args.fault]
        chosen = profiles.parse(",".join(args.profile))
    except ValueError as error:
        raise SystemExit(str(error))
    store = Store(os.path.join(args.state, "emulator.sqlite"))
    if args.seed == "demo":
        seed.seed_demo(store, args.state)
    elif args.seed == "large":
        seed.seed_demo(store, args.state, large=(args.large_docs,
                                                 args.large_lookups))
    if store.is_empty():
        store.add_web("", "Home")
    accounts = _load_accounts(args)
    farm = Farm(store, accounts, schemes, args.keytab, args.sp_version,
                args.log, args.idp_host, args.idp_port)
    farm.threshold = max(0, args.threshold)
    for fields in rules:
        farm.faults.add(fields)
    server = Server(farm, args.host, args.port)
    farm.site_port = server.server_address[1]
    try:
        farm.set_profiles(chosen)
    except OSError as error:
        server.server_close()
        raise SystemExit("the identity provider cannot listen on %s: %s"
                         % (args.idp_host, error))
    print(server.base_url, flush=True)

    def in_thread(action, *args):
        # The serving loop runs on this thread: what waits for it may not.
        def handler(signum, frame):
            threading.Thread(target=action, args=args, daemon=True).start()
        return handler

    signal.signal(signal.SIGTERM, in_thread(server.stop))
    signal.signal(signal.SIGINT, in_thread(server.stop))
    # Away until told, and back: for tests that cannot reach the control
    # endpoint of a server that refuses connections.
    signal.signal(signal.SIGUSR1, in_thread(farm.availability.go_offline,
                                            availability.REFUSE))
    signal.signal(signal.SIGUSR2, in_thread(farm.availability.come_back))
    threading.Thread(target=_watch_parent, args=(server,),
                     daemon=True).start()
    try:
        server.run()
    finally:
        server.server_close()
        farm.idp.stop()
        farm.log.close()
        store.close()
    return 0
