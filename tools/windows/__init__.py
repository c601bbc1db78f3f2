"""One module per menu window: each has TEMPLATES, a dict from data path to the template's JSON."""
