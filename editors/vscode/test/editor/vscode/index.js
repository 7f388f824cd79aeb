// A stand-in for the editor's module "vscode", found through NODE_PATH: real
// where the client's behaviour depends on it (settings, open documents, their
// languages, messages to the author), inert everywhere else.

const inert = new Proxy(function () {}, {
  get: (_, key) => (key === 'then' ? undefined : key === Symbol.toPrimitive ? () => 0 : inert),
  apply: () => inert,
  construct: () => inert,
});

function withInert(object) {
  return new Proxy(object, { get: (target, key) => (key in target ? target[key] : inert[key]) });
}

class EventEmitter {
  constructor() {
    this.listeners = [];
    this.event = (listener) => {
      this.listeners.push(listener);
      return { dispose() {} };
    };
  }
  fire(event) {
    for (const listener of this.listeners) listener(event);
  }
  dispose() {}
}

const state = { settings: {}, documents: [], messages: [], opened: new EventEmitter(), closed: new EventEmitter() };

function document(file, languageId, text) {
  const uri = withInert({ scheme: 'file', fsPath: file, path: file, toString: () => 'file://' + file });
  return withInert({ uri, fileName: file, languageId, version: 1, isClosed: false, getText: () => text });
}

function openDocument(file, languageId, text) {
  const opened = document(file, languageId, text);
  state.documents.push(opened);
  state.opened.fire(opened);
  return opened;
}

function matches(filter, doc) {
  if (typeof filter === 'string') return filter === doc.languageId;
  return (!filter.language || filter.language === doc.languageId) && (!filter.scheme || filter.scheme === doc.uri.scheme);
}

const message = (text) => {
  state.messages.push(text);
  return Promise.resolve(undefined);
};

module.exports = withInert({
  version: '1.82.0',
  test: { state, document, openDocument },
  EventEmitter,
  Disposable: class {
    static from() {
      return { dispose() {} };
    }
    dispose() {}
  },
  workspace: withInert({
    getConfiguration: () => withInert({ get: (key, fallback) => (key in state.settings ? state.settings[key] : fallback) }),
    get textDocuments() {
      return state.documents;
    },
    onDidOpenTextDocument: state.opened.event,
    onDidCloseTextDocument: state.closed.event,
    createFileSystemWatcher: () => withInert({ dispose() {} }),
    asRelativePath: (uri) => uri.fsPath,
    workspaceFolders: undefined,
  }),
  window: withInert({
    createOutputChannel: () => withInert({ append() {}, appendLine() {}, dispose() {}, show() {} }),
    showWarningMessage: message,
    showErrorMessage: message,
    showInformationMessage: message,
  }),
  languages: withInert({
    match: (selector, doc) => ([].concat(selector).some((filter) => matches(filter, doc)) ? 10 : 0),
    // As the editor does, a new language closes the document and opens it anew.
    setTextDocumentLanguage: async (doc, languageId) => {
      state.documents = state.documents.filter((d) => d !== doc);
      state.closed.fire(doc);
      return openDocument(doc.uri.fsPath, languageId, doc.getText());
    },
  }),
  commands: withInert({ registerCommand: () => ({ dispose() {} }), executeCommand: async () => undefined }),
});
