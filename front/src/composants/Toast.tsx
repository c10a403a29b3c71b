import { messageToast } from '../noyau/toast';
import './toast.css';

export function Toast() {
  const message = messageToast.value;
  if (!message) return null;
  return (
    <div class="toast" role="status" aria-live="polite">
      {message}
    </div>
  );
}
