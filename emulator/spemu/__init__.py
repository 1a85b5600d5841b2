"""Local SharePoint-protocol server for tests and the embedded default."""
