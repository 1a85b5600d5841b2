"""Configured test accounts.

They come from `accounts.json` in the state directory (written by the
demo seed, or by hand) and from --account options.  The file is kept
readable by its owner only."""

import json
import os


class Account:
    def __init__(self, login, password, display=None, principal=None,
                 readonly=False):
        self.login = login
        self.password = password
        self.display = display or login.split("\\")[-1]
        self.principal = principal
        self.readonly = readonly

    @property
    def user(self):
        return self.login.split("\\")[-1]

    @property
    def domain(self):
        return self.login.split("\\")[0] if "\\" in self.login else ""


class Accounts:
    """Accounts by login, plus the identity of anonymous requests."""

    def __init__(self, domain="TARNWICK", anonymous_user="TARNWICK\\anonymous"):
        self.domain = domain
        self.anonymous_user = anonymous_user
        self._accounts = []

    def add(self, account):
        self._accounts = [a for a in self._accounts
                          if a.login.lower() != account.login.lower()]
        self._accounts.append(account)

    def all(self):
        return list(self._accounts)

    def find(self, name, domain=None):
        """By full login, or by user name (and domain when given)."""
        wanted = name.lower()
        for account in self._accounts:
            if account.login.lower() == wanted:
                return account
        if "\\" in name:
            domain, name = name.split("\\", 1)
        if "@" in name and domain is None:
            name, domain = name.split("@", 1)
            domain = domain.split(".")[0]
        for account in self._accounts:
            if account.user.lower() != name.lower():
                continue
            if not domain or not account.domain or \
                    account.domain.lower() == domain.lower():
                return account
        return None

    def by_principal(self, principal):
        for account in self._accounts:
            if account.principal and account.principal == principal:
                return account
        return None


def config_path(state_dir):
    return os.path.join(state_dir, "accounts.json")


def load(state_dir):
    path = config_path(state_dir)
    accounts = Accounts()
    if not os.path.exists(path):
        return accounts
    with open(path, encoding="utf-8") as handle:
        data = json.load(handle)
    accounts.domain = data.get("domain", accounts.domain)
    accounts.anonymous_user = data.get("anonymous_user",
                                       accounts.anonymous_user)
    for entry in data.get("accounts", []):
        accounts.add(Account(entry["login"], entry.get("password", ""),
                             entry.get("display"), entry.get("principal"),
                             bool(entry.get("readonly", False))))
    return accounts


def save(state_dir, accounts):
    data = {"domain": accounts.domain,
            "anonymous_user": accounts.anonymous_user,
            "accounts": [{"login": a.login, "password": a.password,
                          "display": a.display, "principal": a.principal,
                          "readonly": a.readonly} for a in accounts.all()]}
    path = config_path(state_dir)
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "w", encoding="utf-8") as handle:
        json.dump(data, handle, indent=2)
